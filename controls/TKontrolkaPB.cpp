#include "controls/TKontrolkaPB.h"

#include "controls/TMyCustomGridPanel.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TPaintBox.h"

#include <algorithm>

namespace Vcl::Morvctrls {

namespace {
TMyPanel* NewTextPanel(TWinControl* Parent, const QString& Name, TAlignment Alignment)
{
    auto* panel = new TMyPanel(Parent);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetAlign(alClient);
    panel->SetBevelOuter(bvNone);
    panel->SetAlignment(Alignment);
    panel->SetParentFont(false);
    panel->Font()->SetSize(9);
    panel->SetParentColor(true);
    panel->SetParentBackground(false);
    // The name shows its state in its font's colour.
    panel->SetStyleElements(TStyleElements{ seClient, seBorder });
    return panel;
}
}

TKontrolkaPB::TKontrolkaPB(TComponent* AOwner) : TMyPanel(AOwner)
{
}

TKontrolkaPB::TKontrolkaPB(TComponent* AOwner, double NameShare, double ValueShare) : TMyPanel(AOwner)
{
    SetShowCaption(false);
    SetTag(-1);
    SetBevelOuter(bvNone);
    SetBevelKind(bkTile);
    SetBevelEdges(TBevelEdges{ beBottom });
    SetParentFont(false);
    SetParentColor(true);
    SetParentBackground(false);

    FGrid = new TMyCustomGridPanel(this);
    FGrid->SetName(QStringLiteral("grid"));
    FGrid->SetParent(this);
    FGrid->SetBevelOuter(bvNone);
    FGrid->SetShowCaption(false);
    FGrid->SetParentFont(false);
    FGrid->SetParentColor(true);
    FGrid->SetParentBackground(false);
    FGrid->RowCollection()->Delete(0);
    FGrid->ColumnCollection()->Add();
    FGrid->ColumnCollection()->Items(0)->SetSizeStyle(ssAbsolute);
    FGrid->ColumnCollection()->Items(0)->SetValue(0);
    FGrid->ColumnCollection()->Items(1)->SetValue(NameShare);
    FGrid->ColumnCollection()->Items(2)->SetValue(ValueShare);

    // The grid centres the bar in its column; its size leaves the margins.
    FBar = new TPaintBox(this);
    FBar->SetName(QStringLiteral("bar"));
    FBar->SetParent(FGrid);
    FBar->SetVisible(false);
    FBar->setCursor(CursorShape(crHandPoint));
    FBar->SetAnchors({});

    FNamePanel = NewTextPanel(FGrid, QStringLiteral("name"), taLeftJustify);
    FValuePanel = NewTextPanel(FGrid, QStringLiteral("value"), taRightJustify);
    FValuePanel->Font()->SetStyle(TFontStyles{ fsBold });
}

TKontrolkaPB::~TKontrolkaPB() = default;

void TKontrolkaPB::SetNameHint(const QString& Text)
{
    FNamePanel->SetHint(Text);
    FNamePanel->SetShowHint(!Text.isEmpty());
}

void TKontrolkaPB::SetNameState(bool CrossedOut, bool Marked)
{
    TFont* font = FNamePanel->Font();
    if (CrossedOut) {
        font->SetColor(CrossedOutColor);
        font->SetStyle(TFontStyles{ fsBold, fsStrikeOut });
    } else if (Marked) {
        font->SetColor(MarkedColor);
        font->SetStyle(TFontStyles{ fsBold });
    } else {
        font->SetColor(PlainColor);
        font->SetStyle(TFontStyles{});
    }
}

int TKontrolkaPB::FitFontsToWidth(int Limit, int Width)
{
    const int divisor = FGrid->ColumnCollection()->Items(0)->Value() == 0 ? 13 : 14;
    const int height = std::max(13, std::min(Width / divisor, Limit)) - 3;
    FNamePanel->Font()->SetHeight(height);
    FValuePanel->Font()->SetHeight(height);
    return std::max(13, std::min(Width / 11, Limit));
}

void TKontrolkaPB::SetBarVisible(bool Reserve, bool Show)
{
    const int side = std::max(13, std::min({ FNamePanel->Font()->Height(), this->Width() / 5, Height() }));
    FBar->SetVisible(Reserve && Show);
    FGrid->ColumnCollection()->Items(0)->SetValue(Reserve ? side : 0);
    const int d = Height() - side;
    const int top = d > 1 ? d >> 1 : 1;
    const int bottom = d - (d >> 1) > 0 ? d - (d >> 1) : 1;
    FBarMargins = { 1, top, 1, bottom };
    PlaceBar();
}

void TKontrolkaPB::PlaceBar()
{
    const int column = static_cast<int>(FGrid->ColumnCollection()->Items(0)->Value());
    FBar->SetBounds(0, 0, std::max(0, column - FBarMargins.left() - FBarMargins.right()),
        std::max(0, FGrid->Height() - FBarMargins.top() - FBarMargins.bottom()));
}

void TKontrolkaPB::SetValueText(const QString& Text)
{
    const QString caption = Text + u' ';
    if (FValuePanel->Caption() != caption)
        FValuePanel->SetCaption(caption);
}

void TKontrolkaPB::resizeEvent(QResizeEvent* Event)
{
    TMyPanel::resizeEvent(Event);
    if (!FGrid)
        return;
    FGrid->SetAlignedBounds(contentsRect().x(), contentsRect().y(), contentsRect().width(), contentsRect().height());
    PlaceBar();
    FGrid->Realign();
}

} // namespace Vcl::Morvctrls
