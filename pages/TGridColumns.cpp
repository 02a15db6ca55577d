/*
 * Sets column widths from contents, headings and the space left over. The column for the rest has
 * to come last, because FitRest subtracts the widths the others have by then.
 */
#include "pages/TGridColumns.h"

#include "platform/vcl/TAdvStringGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace TGridColumns {

void AtLeastContents(TAdvStringGrid& Grid, int Col, int Pixels)
{
    QTableWidget* table = Grid.Table();
    table->resizeColumnToContents(Col);
    Grid.SetColWidths(Col, std::max({ Pixels, Grid.ColWidths(Col), table->horizontalHeader()->sectionSizeHint(Col) }));
}

void Fixed(TAdvStringGrid& Grid, int Col, int Pixels)
{
    Grid.SetColWidths(Col, std::max(Pixels, Grid.Table()->horizontalHeader()->sectionSizeHint(Col)));
}

void FitRest(TAdvStringGrid& Grid, int Rest)
{
    int others = 0;
    for (int col = 0; col < Grid.ColCount(); ++col)
        if (col != Rest)
            others += Grid.ColWidths(col);
    // A grid 500 wide with 140 in other columns leaves 500 - 140 - 25 = 335; too narrow a grid
    // gives 0, not a negative width.
    Grid.SetColWidths(Rest, std::max(0, Grid.Width() - others - ScrollBarRoom));
}

void FitOperatingLog(TAdvStringGrid& Grid)
{
    AtLeastContents(Grid, 0, 40);
    AtLeastContents(Grid, 2, 100);
    FitRest(Grid, 1);
}

} // namespace TGridColumns
