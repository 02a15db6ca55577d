#include "mainwindow/TReadingSlot.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TTextWidths.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int SwatchMargin = 2;
constexpr int NameMargin = 4;

// The font at another height, to measure a text in.
QFont Sized(const TFont& Font, int Height)
{
    TFont sized;
    sized.Assign(Font);
    sized.SetHeight(Height);
    return sized.ToQFont();
}

TPanel* CellPanel(TComponent* Owner, TWinControl* Parent, TAlignment Alignment)
{
    auto* panel = new TPanel(Owner);
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(alClient);
    panel->SetAlignment(Alignment);
    panel->SetParentFont(false);
    return panel;
}

TGridPanel* Grid(TComponent* Owner, TWinControl* Parent, const std::vector<double>& Columns)
{
    auto* grid = new TGridPanel(Owner);
    grid->SetBevelOuter(bvNone);
    grid->SetShowCaption(false);
    grid->SetPercentShares(Columns, { 100 });
    if (Parent) {
        grid->SetParent(Parent);
        grid->SetAlign(alClient);
    }
    return grid;
}

} // namespace

TReadingSlot::TReadingSlot(TComponent* AOwner) : TCustomGridPanel(AOwner)
{
    SetBevelOuter(bvNone);
    SetShowCaption(false);
    SetPercentShares({ 18, 32, 50 }, { 100 });
    TPanel* cell = CellPanel(AOwner, this, taCenter);
    FSwatch = new TPanel(AOwner);
    FSwatch->SetParent(cell);
    FSwatch->SetBevelOuter(bvLowered);
    FSwatch->SetShowCaption(false);
    FSwatch->SetParentBackground(false);
    FName = CellPanel(AOwner, this, taLeftJustify);
    FValueGrid = Grid(AOwner, this, { 65, 35 });
    FValue = CellPanel(AOwner, FValueGrid, taRightJustify);
    FUnit = CellPanel(AOwner, FValueGrid, taLeftJustify);
}

void TReadingSlot::resizeEvent(QResizeEvent* Event)
{
    TCustomGridPanel::resizeEvent(Event);
    if (Fitting && Fitting())
        FitFonts();
}

void TReadingSlot::SetNames(const QString& Name, const QString& ShortName)
{
    FFullName = Name;
    FShortName = ShortName;
    FName->SetCaption(Name);
}

void TReadingSlot::FitFonts()
{
    // The value part sets the height the name may take: a third of the
    // narrowest value column at most, smaller for a text that would not fit.
    int height = FValueGrid->Height();
    for (TPanel* cell : { FUnit, FValue }) {
        const int width = cell->Width();
        height = std::min(height, (width + 1) / 3);
        const int room = (height * static_cast<int>(cell->Caption().length()) * 5 + 4) / 9;
        const int fitted = width < room ? height * width / room : height;
        cell->Font()->SetHeight(std::max(SmallestFont, std::min(fitted, height)));
    }
    if (height != 0) {
        // The name's font shrinks with the room the name has, by an estimate
        // of its width, and further where the screen's face is wider than
        // the estimate: a name cut off helps no one. Only where the smallest
        // font leaves it cut does the short name stand in for it.
        const int width = FName->Width() - NameMargin;
        const auto fit = [&](const QString& Name) {
            const int room = (height * static_cast<int>(Name.length()) * 4 + 4) / 9;
            int font = std::max(SmallestFont,
                room != 0 && FName->Width() < room ? std::min(height, height * FName->Width() / room) : height);
            while (font > SmallestFont && TTextWidths::Of(Sized(*FName->Font(), font), Name) > width)
                --font;
            FName->Font()->SetHeight(font);
            FName->SetWordWrap(false);
            FName->SetCaption(Name);
            return TTextWidths::Of(FName->Font()->ToQFont(), Name) <= width;
        };
        if (!fit(FFullName) && (FShortName.isEmpty() || !fit(FShortName))) {
            // Where neither stands whole on a line in the smallest font, the
            // name takes two lines, as far as its panel is high enough.
            const TDrawTextLayout lines(FName->Font()->ToQFont(), FFullName, DT_WORDBREAK, width);
            if (lines.Width() <= width
                && static_cast<int>(lines.Lines().size()) * lines.LineHeight() <= FName->Height()) {
                FName->SetCaption(FFullName);
                FName->SetWordWrap(true);
            }
        }
    }
    // A square swatch, five eighths of what its cell leaves.
    const TWinControl* cell = FSwatch->Parent();
    int side = std::min(cell->Width(), cell->Height()) - 2 * SwatchMargin;
    if (side > SwatchMargin)
        side = (side * 5 + 4) / 8;
    side = std::max(side, 0);
    FSwatch->SetBounds((cell->Width() - side) / 2, (cell->Height() - side) / 2, side, side);
}
