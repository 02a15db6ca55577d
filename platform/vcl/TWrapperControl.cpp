#include "platform/vcl/TWrapperControl.h"

#include "platform/vcl/GraphicsColor.h"

#include <QResizeEvent>

TWrapperControl::TWrapperControl(TComponent* AOwner, QWidget* Inner) : TWinControl(AOwner), FInner(Inner)
{
    FInner->setParent(this);
    setFocusProxy(FInner);
    ApplyFont();
}

TWrapperControl::~TWrapperControl() = default;

void TWrapperControl::SetFocus()
{
    FInner->setFocus(Qt::OtherFocusReason);
}

bool TWrapperControl::Focused() const
{
    return FInner->hasFocus();
}

bool TWrapperControl::CanFocus() const
{
    return isEnabled() && isVisible() && FInner->focusPolicy() != Qt::NoFocus;
}

void TWrapperControl::Dispatch(TMessage& Message)
{
    TWinControl::Dispatch(Message);
    if (Message.Msg == CM_FONTCHANGED)
        ApplyFont();
}

void TWrapperControl::resizeEvent(QResizeEvent* Event)
{
    FInner->setGeometry(contentsRect());
    TWinControl::resizeEvent(Event);
}

void TWrapperControl::ApplyFont()
{
    FInner->setFont(Font()->ToQFont());
    QPalette colors = FInner->palette();
    colors.setColor(QPalette::WindowText, GraphicsColor::ToQColor(Font()->Color()));
    colors.setColor(QPalette::Text, GraphicsColor::ToQColor(Font()->Color()));
    colors.setColor(QPalette::ButtonText, GraphicsColor::ToQColor(Font()->Color()));
    FInner->setPalette(colors);
}
