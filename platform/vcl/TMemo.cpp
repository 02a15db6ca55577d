#include "platform/vcl/TMemo.h"

#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/VirtualKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>

TMemo::TMemo(TComponent* AOwner) : TWrapperControl(AOwner, new QPlainTextEdit)
{
    resize(185, 89);
    Editor()->viewport()->installEventFilter(this);
    Editor()->installEventFilter(this);
}

bool TMemo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Editor()->viewport() && Event->type() == QEvent::MouseButtonDblClick)
        DblClick();
    // A read-only memo keeps Enter as well: it goes no further.
    if (Watched == Editor() && Event->type() == QEvent::KeyPress && Editor()->isReadOnly()) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return TWrapperControl::eventFilter(Watched, Event);
}

QPlainTextEdit* TMemo::Editor() const
{
    return static_cast<QPlainTextEdit*>(Inner());
}

QString TMemo::Text() const
{
    return Editor()->toPlainText();
}

void TMemo::SetText(const QString& Value)
{
    TWinControl::SetCaption(Value);
    if (Editor()->toPlainText() != Value)
        Editor()->setPlainText(Value);
}

void TMemo::SetReadOnly(bool Value)
{
    Editor()->setReadOnly(Value);
}

void TMemo::Dispatch(TMessage& Message)
{
    // Enter is the memo's own, a new line, also where it is read-only: it
    // never clicks the dialog's default button.
    if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_RETURN) {
        Message.Result = 1;
        return;
    }
    TWrapperControl::Dispatch(Message);
    // The control's colour fills the text area.
    if (Message.Msg == CM_COLORCHANGED) {
        QPalette palette = Editor()->palette();
        palette.setColor(QPalette::Base, GraphicsColor::ToQColor(Color()));
        Editor()->setPalette(palette);
    }
}
