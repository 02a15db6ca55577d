/*
 * Gives one column of a percentage grid the share its control's text needs and shrinks the others
 * in proportion. Each fit starts from the designed shares, not the current ones, so a column
 * widened once can go back when the text or the grid's width changes.
 */
#include "mainwindow/TGridColumnRoom.h"

#include "mainwindow/TDesignedGeometry.h"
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
    TDesignedGeometry::ColumnShares(&dynamic_cast<TCustomGridPanel&>(*Host()));
    Watch(Control);
    // The grid's width changes the share the text needs.
    WatchWidth();
}

void TGridColumnRoom::Fit()
{
    auto& grid = dynamic_cast<TCustomGridPanel&>(*Host());
    const int width = grid.ClientRect().Width();
    const int index = grid.ControlCollection()->IndexOf(FControl);
    // The width divides below, so it must be above 0.
    if (width <= 0 || index < 0)
        return;
    const std::vector<double> designed = TDesignedGeometry::ColumnShares(&grid);
    const auto kept = static_cast<std::size_t>(grid.ControlCollection()->Items(index)->Column());
    // In a grid 200 wide, a text needing 80 asks for 40 %. With designed shares of 20, 30 and 50
    // and the text in the first, the columns become 40, 22.5 and 37.5.
    const double share = std::min(100.0, std::max(designed[kept], 100.0 * TTextNeed::Of(*FControl).width() / width));
    // The others keep their proportions in what is left.
    const double others = 100.0 - designed[kept];
    TCellCollection& columns = *grid.ColumnCollection();
    columns.BeginUpdate();
    for (std::size_t column = 0; column < designed.size(); ++column)
        columns.Items(static_cast<int>(column))
            ->SetValue(column == kept ? share
                    : others > 0      ? designed[column] * (100.0 - share) / others
                                      : 0);
    columns.EndUpdate();
}
