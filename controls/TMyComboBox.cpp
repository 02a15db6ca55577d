#include "controls/TMyComboBox.h"

#include "platform/vcl/TScreen.h"
#include "platform/vcl/TTextWidths.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace Vcl::Morvctrls {

TMyComboBox::TMyComboBox(TComponent* AOwner) : TComboBox(AOwner)
{
    const QAbstractItemModel* items = ComboBox()->model();
    const auto forget = [this] { FWidest.clear(); };
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(items, signal, this, forget);
    connect(items, &QAbstractItemModel::modelReset, this, forget);
    connect(items, &QAbstractItemModel::dataChanged, this, forget);
}

int TMyComboBox::Widest(const QFont& Font) const
{
    const auto kept
        = std::find_if(FWidest.begin(), FWidest.end(), [&](const TWidest& Widest) { return Widest.Font == Font; });
    if (kept != FWidest.end())
        return kept->Width;
    // Many lists hold the same few texts ("Yes", "No", the units): each is
    // measured once in a font, whichever list holds it.
    int widest = 0;
    for (int i = 0; i < ItemCount(); ++i)
        widest = std::max(widest, TTextWidths::Of(Font, ItemText(i)));
    if (FWidest.size() == FontsKept)
        FWidest.erase(FWidest.begin());
    FWidest.push_back({ Font, widest });
    return widest;
}

TMyComboBox::~TMyComboBox() = default;

void TMyComboBox::AdjustDropDown()
{
    TComboBox::AdjustDropDown();
    const int widest = Widest(Font()->ToQFont());
    const int pad = (Screen().PixelsPerInch() * (ItemCount() > DropDownCount() ? ScrollingPad : PlainPad) + 48) / 96;
    if (DroppedWidth() != widest + pad)
        SetDroppedWidth(widest + pad);
}

int TMyComboBox::WholeWidth(const QFont& Font) const
{
    // As the style sizes a closed list around its text: the frame, the
    // text's margins and the drop-down button.
    const QComboBox& combo = *ComboBox();
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.frame = combo.hasFrame();
    const QSize text(Widest(Font), QFontMetrics(Font).height());
    return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &combo).width();
}

void TMyComboBox::SelectItem(int Value)
{
    Invalidate();
    TComboBox::SelectItem(Value);
    ComboBox()->repaint();
}

} // namespace Vcl::Morvctrls
