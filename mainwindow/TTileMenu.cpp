#include "mainwindow/TTileMenu.h"

#include "controls/TMyButton.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"

#include <vector>

using Vcl::Morvctrls::TMyButton;

namespace {

// Percent shares as designed: a thin band above the first row and below the
// last, each button row, and the gap between two rows.
constexpr double EdgeShare = 3;
constexpr double ButtonShare = 20;

} // namespace

TTileMenu::TTileMenu(TComponent* Owner, TWinControl* Parent) : FGrid(new TGridPanel(Owner))
{
    FGrid->SetName(QStringLiteral("grdTabButtons"));
    FGrid->SetBevelOuter(bvNone);
    FGrid->SetParent(Parent);
    FGrid->SetAlign(alClient);
    // Buttons in the odd rows, thin gaps between them and at the edges.
    std::vector<double> rows;
    for (int row = 0; row < GridRows; ++row)
        rows.push_back(row == 0 || row == GridRows - 1 ? EdgeShare : row % 2 ? ButtonShare : 2 * EdgeShare);
    FGrid->SetPercentShares(std::vector<double>(Columns, 100.0 / Columns), rows);
    for (int index = 0; index < ButtonCount; ++index) {
        auto* button = new TMyButton(Owner);
        button->SetName(QStringLiteral("btMenuOpt%1").arg(index + 1, 2, 10, QLatin1Char('0')));
        // Placed first: a child that comes into the grid unplaced takes the
        // next free cell.
        FGrid->ControlCollection()->AddControl(button, index % Columns, 1 + 2 * (index / Columns));
        button->SetParent(FGrid);
        button->SetAlign(alClient);
        button->SetImageAlignment(Vcl::Morvctrls::iaTop);
        button->ImageMargins()->SetTop(10);
        FButtons[static_cast<std::size_t>(index)] = button;
    }
}

void TTileMenu::ShowPageOn(TMyButton* Button, const TTabSheet* Page)
{
    const int image = Page ? Page->ImageIndex() : -1;
    Button->ImageIDs()->Set(image, image, image, image, image, image);
    Button->SetTag(Page ? Page->Tag() : 0);
    Button->SetCaption(Page ? Page->Caption() : QString());
    Button->SetVisible(Page != nullptr);
}

int TTileMenu::Build(const TPageControl* Pages)
{
    std::size_t next = 0;
    int lastRow = 0;
    for (int index = 0; index < Pages->PageCount() && next < FButtons.size(); ++index) {
        const TTabSheet* page = Pages->Pages(index);
        if (!page->TabVisible())
            continue;
        ShowPageOn(FButtons[next], page);
        lastRow = 1 + 2 * static_cast<int>(next / Columns);
        ++next;
    }
    for (; next < FButtons.size(); ++next)
        ShowPageOn(FButtons[next], nullptr);
    SizeRows(lastRow);
    return lastRow;
}

void TTileMenu::SizeRows(int LastUsedRow)
{
    TRowCollection& rows = *FGrid->RowCollection();
    const double gap = 2 * rows.Items(0)->Value();
    const double buttons = rows.Items(1)->Value();
    // One change for the grid: a layout in between would rescale the shares.
    rows.BeginUpdate();
    for (int row = 3; row < GridRows - 1; row += 2) {
        const bool used = row <= LastUsedRow;
        rows.Items(row - 1)->SetValue(used ? gap : 0);
        rows.Items(row)->SetValue(used ? buttons : 0);
    }
    rows.EndUpdate();
}
