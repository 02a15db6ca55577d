/*
 * Resizes the target to the source first, then copies cell by cell; rows within the source's fixed
 * rows get their texts but no colours.
 */
#include "pages/TGridCopy.h"

#include "platform/vcl/TAdvStringGrid.h"

namespace TGridCopy {

void Copy(const TAdvStringGrid& From, TAdvStringGrid& To)
{
    To.SetColCount(From.ColCount());
    To.SetRowCount(From.RowCount());
    for (int row = 0; row < From.RowCount(); ++row)
        for (int col = 0; col < From.ColCount(); ++col) {
            To.SetCells(col, row, From.Cells(col, row));
            if (row >= From.FixedRows())
                To.SetColors(col, row, From.Colors(col, row));
        }
}

} // namespace TGridCopy
