#include "controls/TMyComboBox.h"

#include "platform/vcl/TScreen.h"

#include <QComboBox>
#include <QFontMetrics>

namespace Vcl::Morvctrls {

TMyComboBox::TMyComboBox(TComponent* AOwner) : TComboBox(AOwner)
{
}

TMyComboBox::~TMyComboBox() = default;

void TMyComboBox::AdjustDropDown()
{
    TComboBox::AdjustDropDown();
    const QFontMetrics metrics(Font()->ToQFont());
    int widest = 0;
    for (int i = 0; i < ItemCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ItemText(i)));
    const int pad = (Screen().PixelsPerInch() * (ItemCount() > DropDownCount() ? ScrollingPad : PlainPad) + 48) / 96;
    if (DroppedWidth() != widest + pad)
        SetDroppedWidth(widest + pad);
}

void TMyComboBox::SelectItem(int Value)
{
    Invalidate();
    TComboBox::SelectItem(Value);
    ComboBox()->repaint();
}

} // namespace Vcl::Morvctrls
