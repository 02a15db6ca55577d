/*
 * Writes one grid row per error with texts in the current language, or a single cleared row when
 * there are none.
 */
#include "pages/TErrorGridFiller.h"

#include "foundation/TModulJezyka.h"
#include "platform/vcl/TAdvStringGrid.h"

void TErrorGridFiller::Fill(TAdvStringGrid& Grid, const std::vector<TBladSterownika>& Errors,
    const TModulJezyka& Language)
{
    const int count = static_cast<int>(Errors.size());
    Grid.SetRowCount(count == 0 ? 2 : count + 1);
    if (count == 0) {
        Grid.ClearRow(1);
        return;
    }
    // The counter is filled in only for grids that have a fourth column.
    const bool counted = Grid.ColCount() > 3;
    for (int row = 1; row <= count; ++row) {
        const TBladSterownika& error = Errors[row - 1];
        QString name = Language.GetErrorText(error.NameTextIndex());
        // Cylinders count from 0 and are shown from 1; a negative number means the error belongs
        // to no cylinder.
        if (error.Cylinder() >= 0)
            name += QStringLiteral(" %1").arg(error.Cylinder() + 1);
        const TColor colour = error.IsWarning() ? WarningColour : ErrorColour;
        Grid.SetCells(0, row, QString::number(row));
        Grid.SetCells(1, row, Language.GetErrorGroupText(error.GroupTextIndex()));
        Grid.SetCells(2, row, name);
        Grid.SetColors(2, row, colour);
        if (counted) {
            Grid.SetCells(3, row, QString::number(CounterText(error.Value)));
            Grid.SetColors(3, row, colour);
        }
    }
}

unsigned TErrorGridFiller::CounterText(unsigned Counter)
{
    // Two ranges share the shown numbers: 0 to 3 give 1 to 4, and 4 starts again at 1.
    return Counter <= 3 ? Counter + 1 : Counter - 3;
}
