#include "mainwindow/TGridColumnRoom.h"

#include "mainwindow/TTextNeed.h"
#include "platform/vcl/TControlCollection.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TWrapperControl.h"

#include <algorithm>

void TGridColumnRoom::Keep(TWrapperControl* Control)
{
    new TGridColumnRoom(Control);
}

TGridColumnRoom::TGridColumnRoom(TWrapperControl* Control) : TTextFit(Control->Parent()), FControl(Control)
{
    const TCellCollection& columns = *dynamic_cast<TCustomGridPanel&>(*Host()).ColumnCollection();
    double total = 0;
    for (int column = 0; column < columns.Count(); ++column)
        total += columns.Items(column)->Value();
    for (int column = 0; column < columns.Count(); ++column)
        FShares.push_back(100.0 * columns.Items(column)->Value() / total);
    Watch(Control);
    // The grid's width changes the share the text needs.
    WatchWidth();
}

void TGridColumnRoom::Fit()
{
    auto& grid = dynamic_cast<TCustomGridPanel&>(*Host());
    const int width = grid.ClientRect().Width();
    const int index = grid.ControlCollection()->IndexOf(FControl);
    if (width <= 0 || index < 0)
        return;
    const auto kept = static_cast<std::size_t>(grid.ControlCollection()->Items(index)->Column());
    const double share = std::min(100.0, std::max(FShares[kept], 100.0 * TTextNeed::Of(*FControl).width() / width));
    // The others keep their proportions in what is left.
    const double others = 100.0 - FShares[kept];
    TCellCollection& columns = *grid.ColumnCollection();
    columns.BeginUpdate();
    for (std::size_t column = 0; column < FShares.size(); ++column)
        columns.Items(static_cast<int>(column))
            ->SetValue(column == kept ? share
                    : others > 0      ? FShares[column] * (100.0 - share) / others
                                      : 0);
    columns.EndUpdate();
}
