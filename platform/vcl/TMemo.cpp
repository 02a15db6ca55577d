#include "platform/vcl/TMemo.h"

#include "platform/vcl/GraphicsColor.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>

TMemo::TMemo(TComponent* AOwner) : TWrapperControl(AOwner, new QPlainTextEdit)
{
    resize(185, 89);
    Editor()->viewport()->installEventFilter(this);
}

bool TMemo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Editor()->viewport() && Event->type() == QEvent::MouseButtonDblClick)
        DblClick();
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
    TWrapperControl::Dispatch(Message);
    // The control's colour fills the text area.
    if (Message.Msg == CM_COLORCHANGED) {
        QPalette palette = Editor()->palette();
        palette.setColor(QPalette::Base, GraphicsColor::ToQColor(Color()));
        Editor()->setPalette(palette);
    }
}
