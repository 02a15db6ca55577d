#include "platform/vcl/TWrapperControl.h"

#include "platform/vcl/GraphicsColor.h"

#include <QResizeEvent>
#include <algorithm>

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
    // A font message comes for every font or parent change; the inner
    // widget's own font and palette are resolved again only when they differ,
    // which is most of the cost of making a control.
    const QFont font = Font()->ToQFont();
    if (!FInner->testAttribute(Qt::WA_SetFont) || !(FInner->font() == font))
        FInner->setFont(font);
    // The font colour is the text of an enabled control only: a disabled one
    // keeps the style's greyed text.
    const QColor colour = GraphicsColor::ToQColor(Font()->Color());
    QPalette colors = FInner->palette();
    const auto roles = { QPalette::WindowText, QPalette::Text, QPalette::ButtonText };
    const auto groups = { QPalette::Active, QPalette::Inactive };
    const bool same = FInner->testAttribute(Qt::WA_SetPalette)
        && std::all_of(roles.begin(), roles.end(), [&](QPalette::ColorRole Role) {
               return std::all_of(groups.begin(), groups.end(), [&](QPalette::ColorGroup Group) {
                   return colors.isBrushSet(Group, Role) && colors.color(Group, Role) == colour;
               });
           });
    if (same)
        return;
    for (QPalette::ColorGroup group : groups)
        for (QPalette::ColorRole role : roles)
            colors.setColor(group, role, colour);
    FInner->setPalette(colors);
}
