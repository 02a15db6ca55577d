/*
 * Spreads a page control's tabs over several tab bars that all hold the same tabs. Changes to tabs
 * go to every bar, which keeps indexes equal; Place decides which bar shows which tab and stacks
 * the bars, and RowOf answers from that last placing.
 */
#include "platform/vcl/TTabRows.h"

#include "platform/vcl/TTabRow.h"

#include <utility>
#include <vector>

TTabRows::TTabRows(TPageControl* Control, std::function<void(TTabRow*)> Made)
    : FControl(Control)
    , FMade(std::move(Made))
{
    // The first row exists from here on, so the other methods can use FRows.front() unchecked.
    AddRow();
}

TTabRow* TTabRows::AddRow()
{
    auto* row = new TTabRow(FControl);
    row->setExpanding(false);
    // A later row copies the tabs and the current index of the first before FMade sees it, so
    // handlers connected there are not called for the copying.
    if (!FRows.empty()) {
        for (int tab = 0; tab < FRows.front()->count(); ++tab)
            row->addTab(FRows.front()->tabText(tab));
        row->setCurrentIndex(FRows.front()->currentIndex());
    }
    FRows.push_back(row);
    FMade(row);
    return row;
}

int TTabRows::Count() const
{
    return FRows.front()->count();
}

void TTabRows::AddTab(const QString& Text)
{
    for (TTabRow* row : FRows)
        row->addTab(Text);
}

void TTabRows::RemoveTabs()
{
    for (TTabRow* row : FRows)
        while (row->count() > 0)
            row->removeTab(0);
}

void TTabRows::SetTabText(int Tab, const QString& Text)
{
    for (TTabRow* row : FRows)
        row->setTabText(Tab, Text);
}

void TTabRows::SetCurrent(int Tab)
{
    for (TTabRow* row : FRows)
        row->setCurrentIndex(Tab);
}

int TTabRows::Place(const QRect& Area, int Active)
{
    TTabRow* first = FRows.front();
    const int count = first->count();
    // First try: all tabs in one row of this width. Only if they do not fit whole are they divided
    // by RowsIn.
    first->ShowTabs(std::vector<bool>(static_cast<std::size_t>(count), true), { Area.width(), 0 });
    FRowOf.assign(static_cast<std::size_t>(count), 0);
    if (!first->Whole())
        FRowOf = first->RowsIn(Area.width());
    // The last tab's row is taken as the highest: rows 0, 0, 1, 1, 2 give three. Without tabs one
    // row remains.
    const std::size_t rows = FRowOf.empty() ? 1 : static_cast<std::size_t>(FRowOf.back()) + 1;
    // Rows are added but never removed; surplus ones are hidden below and reused when the tabs
    // need them again.
    while (FRows.size() < rows)
        AddRow();
    const int activeRow = Active >= 0 && Active < count ? FRowOf[static_cast<std::size_t>(Active)] : 0;
    int top = Area.top();
    const auto place = [&](int Row) {
        TTabRow* bar = FRows[static_cast<std::size_t>(Row)];
        std::vector<bool> shown;
        for (const int row : FRowOf)
            shown.push_back(row == Row);
        bar->ShowTabs(shown, { Area.width(), 0 });
        // Only the lowest row draws the line the pages hang from.
        bar->setDrawBase(Row == activeRow);
        const int height = bar->sizeHint().height();
        bar->setGeometry(Area.left(), top, Area.width(), height);
        bar->show();
        top += height;
    };
    // With three rows and the active tab in row 1, the order from the top is 0, 2, 1.
    for (int row = 0; row < static_cast<int>(rows); ++row)
        if (row != activeRow)
            place(row);
    place(activeRow);
    for (std::size_t row = rows; row < FRows.size(); ++row)
        FRows[row]->hide();
    return top - Area.top();
}

TTabRow* TTabRows::RowOf(int Tab) const
{
    // Tabs added since the last Place have no row yet and get the first.
    if (Tab < 0 || Tab >= static_cast<int>(FRowOf.size()))
        return FRows.front();
    return FRows[static_cast<std::size_t>(FRowOf[static_cast<std::size_t>(Tab)])];
}

void TTabRows::Repaint()
{
    for (TTabRow* row : FRows)
        row->update();
}
