#include "platform/vcl/TForm.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    setWindowFlag(Qt::Window);
    SetVisible(false);
    connect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    // The widgets going with the form move the focus; the form is no longer
    // there to hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
    qApp->removeEventFilter(this);
    if (OnDestroy)
        OnDestroy(this);
    if (Application && Application->MainForm() == this)
        Application->ForgetMainForm();
}

void TForm::SetCaption(const QString& Value)
{
    TWinControl::SetCaption(Value);
    setWindowTitle(Value);
}

void TForm::FocusChanged(QWidget*, QWidget* Now)
{
    if (!Now || Now->window() != this)
        return;
    QWidget* widget = Now;
    while (widget != this && !TWinControl::FindControl(widget))
        widget = widget->parentWidget();
    TWinControl* control = widget == this ? nullptr : TWinControl::FindControl(widget);
    if (control == FActiveControl)
        return;
    FActiveControl = control;
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(control));
}

void TForm::SendCancelMode(TControl* Sender)
{
    if (FActiveControl)
        FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<intptr_t>(Sender));
}

void TForm::Show()
{
    SetVisible(true);
    raise();
}

void TForm::Close()
{
    QWidget::close();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (Application && Application->MainForm() == this) {
        if (action == caNone)
            return;
        event->accept();
        Application->Terminate();
        return;
    }
    switch (action) {
    case caNone:
        return;
    case caMinimize:
        showMinimized();
        return;
    case caFree:
        deleteLater();
        [[fallthrough]];
    case caHide:
        event->accept();
        SetVisible(false);
        return;
    }
}

void TForm::showEvent(QShowEvent* event)
{
    TWinControl::showEvent(event);
    if (OnShow && !event->spontaneous())
        OnShow(this);
}

void TForm::hideEvent(QHideEvent* event)
{
    TWinControl::hideEvent(event);
    if (OnHide && !event->spontaneous())
        OnHide(this);
}

bool TForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType()
        || static_cast<QWidget*>(Watched)->window() != this)
        return TWinControl::eventFilter(Watched, Event);
    const auto* key = static_cast<QKeyEvent*>(Event);
    const int qtKey = key->key();
    if (qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter && qtKey != Qt::Key_Escape)
        return TWinControl::eventFilter(Watched, Event);
    SetKeyShiftState(TShiftState::FromQt(key->modifiers()));
    const uintptr_t vk = qtKey == Qt::Key_Escape ? VK_ESCAPE : VK_RETURN;
    return Perform(CM_DIALOGKEY, vk, key->isAutoRepeat() ? KF_REPEAT_BIT : 0) != 0;
}
