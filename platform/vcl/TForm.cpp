#include "platform/vcl/TForm.h"

#include "platform/vcl/TApplication.h"

#include <QApplication>
#include <QCloseEvent>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    setWindowFlag(Qt::Window);
    SetVisible(false);
    connect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
}

TForm::~TForm()
{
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
