/*
 * Builds and lays out one row for a live value in a three-column grid: a bar column that is zero
 * wide until reserved, the wrapped name, and the bold value. Setting a text or a font leads to
 * measuring: FitValueColumn may widen the value's column, and WholeNameHeight finds the height the
 * name needs in what is left. FRowHeight ties the steps together: it stays 0 until FitFontsToWidth
 * runs, and until then KeepNameWhole leaves the height alone. A change of size comes back through
 * resizeEvent, which centres the bar again.
 */
#include "controls/TKontrolkaPB.h"

#include "controls/IndicatorGrid.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCellCollection.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TTextWidths.h"

#include <algorithm>

namespace Vcl::Morvctrls {

namespace {
TPanel* NewTextPanel(TWinControl* Parent, const QString& Name, TAlignment Alignment)
{
    auto* panel = new TPanel(Parent);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetAlign(alClient);
    panel->SetBevelOuter(bvNone);
    panel->SetAlignment(Alignment);
    panel->SetParentFont(false);
    panel->Font()->SetSize(9);
    panel->SetParentColor(true);
    panel->SetParentBackground(false);
    return panel;
}
}

TKontrolkaPB::TKontrolkaPB(TComponent* AOwner) : TPanel(AOwner)
{
}

TKontrolkaPB::TKontrolkaPB(TComponent* AOwner, double NameShare, double ValueShare) : TPanel(AOwner)
{
    SetShowCaption(false);
    SetTag(-1);
    SetBevelOuter(bvNone);
    SetBevelKind(bkTile);
    SetBevelEdges(TBevelEdges{ beBottom });
    SetParentFont(false);
    SetParentColor(true);
    SetParentBackground(false);

    FGrid = NewIndicatorGrid(this);
    FGrid->SetParentFont(false);
    FGrid->SetParentColor(true);
    FGrid->SetParentBackground(false);
    FGrid->RowCollection()->Delete(0);
    FGrid->ColumnCollection()->Add();
    // An absolute width of 0 hides the bar's column while the name and the value share the row;
    // FitFontsToWidth reads any other width here as a reserved bar.
    FGrid->ColumnCollection()->Items(0)->SetSizeStyle(ssAbsolute);
    FGrid->ColumnCollection()->Items(0)->SetValue(0);
    FGrid->ColumnCollection()->Items(1)->SetValue(NameShare);
    FGrid->ColumnCollection()->Items(2)->SetValue(ValueShare);
    FNameShare = NameShare;
    FValueShare = ValueShare;

    FBar = new TPaintBox(this);
    FBar->SetName(QStringLiteral("bar"));
    FBar->SetParent(FGrid);
    FBar->SetVisible(false);
    FBar->Margins()->SetMargins(1, 1, 1, 1);
    FBar->SetAlignWithMargins(true);
    FBar->setCursor(CursorShape(crHandPoint));
    FBar->SetAlign(alClient);

    FNamePanel = NewTextPanel(FGrid, QStringLiteral("name"), taLeftJustify);
    FNamePanel->Padding()->SetLeft(3);
    FValuePanel = NewTextPanel(FGrid, QStringLiteral("value"), taRightJustify);
    FValuePanel->Padding()->SetRight(2);
    FValuePanel->Font()->SetStyle(TFontStyles{ fsBold });
}

TKontrolkaPB::~TKontrolkaPB() = default;

void TKontrolkaPB::SetNameText(const QString& Text)
{
    FNamePanel->SetWordWrap(true);
    FNamePanel->SetCaption(Text);
    KeepNameWhole();
}

void TKontrolkaPB::SetNameHint(const QString& Text)
{
    FNamePanel->SetHint(Text);
    FNamePanel->SetShowHint(!Text.isEmpty());
}

void TKontrolkaPB::SetNameState(bool CrossedOut, bool Marked)
{
    TFont* font = FNamePanel->Font();
    // Crossed out wins when both flags are set.
    if (CrossedOut) {
        font->SetColor(CrossedOutColor);
        font->SetStyle(TFontStyles{ fsBold, fsStrikeOut });
    } else if (Marked) {
        font->SetColor(MarkedColor);
        font->SetStyle(TFontStyles{ fsBold });
    } else {
        font->SetColor(clBlack);
        font->SetStyle(TFontStyles{});
    }
}

int TKontrolkaPB::FitFontsToWidth(int Limit, int Width)
{
    // With Width 260, Limit 30 and no bar, 260 / 13 is 20 and the font 17 high; a reserved bar
    // makes it 260 / 14, so 18 and a font of 15. The row is 260 / 11, so 23. The floor of 13 wins
    // over a smaller Limit.
    const int divisor = FGrid->ColumnCollection()->Items(0)->Value() == 0 ? 13 : 14;
    const int height = std::max(13, std::min(Width / divisor, Limit)) - 3;
    FNamePanel->Font()->SetHeight(height);
    FValuePanel->Font()->SetHeight(height);
    FRowHeight = std::max(13, std::min(Width / 11, Limit));
    // A kept bar's column takes the new font's side first: the name's room
    // is what it leaves.
    if (TCellItem& bar = *FGrid->ColumnCollection()->Items(0); bar.Value() != 0) {
        bar.SetValue(BarSide());
        CentreBar();
    }
    // Fitted afresh, the value takes its share again and widens from there:
    // a value written in a smaller font may have grown out of its column,
    // one widened for a larger font would leave the name too little room.
    if (TCellCollection& columns = *FGrid->ColumnCollection(); columns.Items(2)->SizeStyle() == ssAbsolute) {
        columns.Items(1)->SetValue(FNameShare);
        columns.Items(2)->SetSizeStyle(ssPercent);
        columns.Items(2)->SetValue(FValueShare);
    }
    FitValueColumn();
    return WholeNameHeight(Width);
}

int TKontrolkaPB::WholeNameHeight(int Width) const
{
    const TCellCollection& columns = *FGrid->ColumnCollection();
    const int rest = Width - static_cast<int>(columns.Items(0)->Value());
    const TCellItem& name = *columns.Items(1);
    const TCellItem& value = *columns.Items(2);
    // A widened column holds pixels, any other its share of what the bar leaves: 200 pixels with
    // shares of 60 and 40 give the value 80, and the name 120 less its padding.
    const int valueWidth = value.SizeStyle() == ssAbsolute
        ? static_cast<int>(value.Value())
        : static_cast<int>(rest * value.Value() / (name.Value() + value.Value()));
    const int room = rest - valueWidth - FNamePanel->Padding()->Left() - FNamePanel->Padding()->Right();
    const TDrawTextLayout lines(FNamePanel->Font()->ToQFont(), FNamePanel->Caption(), DT_WORDBREAK, std::max(room, 1));
    // The bottom edge's line takes one pixel.
    const int needed = static_cast<int>(lines.Lines().size()) * lines.LineHeight() + 3;
    return std::max(FRowHeight, needed);
}

void TKontrolkaPB::KeepNameWhole()
{
    // A panel that fills a cell takes the cell's height.
    if (FRowHeight == 0 || Align() == alClient)
        return;
    const int height = WholeNameHeight(this->Width());
    if (height != Height())
        SetBounds(Left(), Top(), this->Width(), height);
}

int TKontrolkaPB::BarSide() const
{
    // With a font 17 high in a row 260 wide and 23 high the side is 17, the least of 17, 52 and
    // 23; the floor of 13 wins on a smaller row.
    return std::max(13, std::min({ FNamePanel->Font()->Height(), this->Width() / 5, Height() }));
}

void TKontrolkaPB::SetBarVisible(bool Reserve, bool Show)
{
    FBar->SetVisible(Reserve && Show);
    FGrid->ColumnCollection()->Items(0)->SetValue(Reserve ? BarSide() : 0);
    // The height is settled before the centring, since the bar's margins come from it.
    KeepNameWhole();
    CentreBar();
}

void TKontrolkaPB::CentreBar()
{
    // Height 24 and side 17 leave 7: 3 above and 4 below, the odd pixel going to the bottom. Each
    // margin stays at least 1 when nothing is left over.
    const int d = Height() - BarSide();
    FBar->Margins()->SetTop(d > 1 ? d >> 1 : 1);
    FBar->Margins()->SetBottom(d - (d >> 1) > 0 ? d - (d >> 1) : 1);
}

void TKontrolkaPB::resizeEvent(QResizeEvent* Event)
{
    // A row that grows or shrinks with its name's lines or its fonts keeps
    // the bar square and in its middle, whatever changed the height.
    CentreBar();
    TPanel::resizeEvent(Event);
}

void TKontrolkaPB::SetValueText(const QString& Text)
{
    const QString caption = Text + u' ';
    if (FValuePanel->Caption() != caption)
        FValuePanel->SetCaption(caption);
    // Checked even for an unchanged text, as the column may have become narrower since.
    FitValueColumn();
}

void TKontrolkaPB::FitValueColumn()
{
    // A value is never cut: a text wider than its column widens the column
    // for good, and the name gives way.
    const int width = FGrid->ClientRect().Width();
    if (width <= 0)
        return;
    // A text 60 wide needs 60 + 2 + 4 = 66, so a panel 50 wide gets an absolute column of 66, and
    // a shorter text later leaves it so until FitFontsToWidth restores the share. The cap at the
    // grid's width keeps a very long text from asking for more than the row.
    const int needed = std::min(width,
        TTextWidths::Of(FValuePanel->Font()->ToQFont(), FValuePanel->Caption()) + FValuePanel->Padding()->Right()
            + ValueMargin);
    if (needed <= FValuePanel->Width())
        return;
    TCellItem* column = FGrid->ColumnCollection()->Items(2);
    column->SetSizeStyle(ssAbsolute);
    column->SetValue(needed);
    KeepNameWhole();
}

} // namespace Vcl::Morvctrls
