#pragma once
#include "platform/vcl/TCustomGridPanel.h"

#include <array>

class TPageControl;
class TTabSheet;

namespace Vcl::Morvctrls {
class TMyButton;
}

// The tile menu: a grid of three columns and four button rows (the odd grid
// rows 1, 3, 5 and 7) with one button for each page whose tab is visible.
// Rows of buttons no page needs take no room.
class TTileMenu {
public:
    static constexpr int Columns = 3;
    static constexpr int ButtonRows = 4;
    static constexpr int GridRows = 2 * ButtonRows + 1;
    static constexpr int ButtonCount = Columns * ButtonRows;

    TTileMenu(TComponent* Owner, TWinControl* Parent);

    TGridPanel* Grid() const { return FGrid; }
    Vcl::Morvctrls::TMyButton* Button(int Index) const { return FButtons.at(static_cast<std::size_t>(Index)); }
    // Gives the buttons the pages of Pages with a visible tab, in order, and
    // sizes the rows; returns the grid row of the last button used (0 when none).
    int Build(const TPageControl* Pages);
    // Copies a page's Tag, caption and image index onto a button.
    static void ShowPageOn(Vcl::Morvctrls::TMyButton* Button, const TTabSheet* Page);

private:
    void SizeRows(int LastUsedRow);

    TGridPanel* FGrid;
    std::array<Vcl::Morvctrls::TMyButton*, ButtonCount> FButtons{};
};
