/*
 * Turns either kind of log into numbered grid rows below the header. Prepare has to run before
 * SetRow, as it makes the rows that SetRow then writes to.
 */
#include "pages/TOperatingLogGrid.h"

#include "pages/TEventTexts.h"
#include "platform/vcl/TAdvStringGrid.h"

#include <algorithm>

namespace TOperatingLogGrid {

namespace {

void Prepare(TAdvStringGrid& Grid, std::size_t Entries)
{
    // Three entries need four rows with the header. An empty log still gets two, and clearing row
    // 1 removes an entry left there by an earlier fill.
    Grid.SetRowCount(std::max(static_cast<int>(Entries) + 1, 2));
    Grid.ClearRow(1);
}

void SetRow(TAdvStringGrid& Grid, int Row, const QString& Event, const QString& Time)
{
    Grid.SetCells(0, Row, QString::number(Row));
    Grid.SetCells(1, Row, Event);
    Grid.SetCells(2, Row, Time);
}

} // namespace

void Fill(TAdvStringGrid& Grid, const std::vector<TZdarzenieRejestruStanuPracy>& Log, const TEventTexts& Texts,
    const TTimeText& TimeText)
{
    Prepare(Grid, Log.size());
    int row = 1;
    for (const TZdarzenieRejestruStanuPracy& entry : Log)
        SetRow(Grid, row++, Texts.EventText(entry.Type), TimeText(entry.Time));
}

void FillOld(TAdvStringGrid& Grid, const std::vector<TZdarzenieRejestruStanuPracyOld>& Log)
{
    Prepare(Grid, Log.size());
    int row = 1;
    for (const TZdarzenieRejestruStanuPracyOld& entry : Log)
        SetRow(Grid, row++, entry.First, entry.Second);
}

} // namespace TOperatingLogGrid
