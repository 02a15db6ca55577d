/*
 * Walks a position through a fixed table of pages, passing over disabled ones, and reports the
 * result through a callback. Show asks Target where to land, stores that page, sets the windows'
 * visibility and calls Shown last, so the listener reads the new state. Position and EnabledCount
 * work from the same table.
 */
#include "mainwindow/TWizardNavigator.h"

#include <algorithm>

int TWizardNavigator::Target(const TTable& Table, int Page, int Direction)
{
    const int step = Direction > 0 ? 1 : -1;
    int target = std::clamp(Page + Direction, FirstPage, FinalPage);
    // The start and final pages end the walk, so it stops even with every page between them
    // disabled. With page 9 disabled, page 8 and direction 1 give 10; page 9 and direction 0 give
    // 8.
    while (target > FirstPage && target < FinalPage) {
        const TEntry& entry = Table[static_cast<std::size_t>(target)];
        if (!entry.Window || entry.Enabled)
            break;
        target += step;
    }
    return target;
}

void TWizardNavigator::Show(int Page, int Direction)
{
    const int target = Target(FTable, Page, Direction);
    const bool changed = target != FPage;
    if (target == FirstPage)
        FCalibrated = false;
    FPage = target;
    for (std::size_t index = 0; index < FTable.size(); ++index)
        if (FTable[index].Window)
            FTable[index].Window->setVisible(static_cast<int>(index) == target);
    if (Shown)
        Shown(changed);
}

bool TWizardNavigator::Skipped(int Page) const
{
    return Page <= FirstPage || Page >= FinalPage || !FTable[static_cast<std::size_t>(Page)].Enabled;
}

int TWizardNavigator::Position() const
{
    int position = 0;
    for (int page = FirstPage + 1; page <= FPage && page < FinalPage; ++page)
        position += Skipped(page) ? 0 : 1;
    return position;
}

int TWizardNavigator::EnabledCount() const
{
    int count = 0;
    for (int page = FirstPage + 1; page < FinalPage; ++page)
        count += Skipped(page) ? 0 : 1;
    return count;
}

bool TWizardNavigator::SetEnabled(int Page, bool Enabled)
{
    TEntry& entry = FTable.at(static_cast<std::size_t>(Page));
    if (entry.Enabled == Enabled)
        return false;
    entry.Enabled = Enabled;
    return true;
}

void TWizardNavigator::CalibrationSucceeded()
{
    if (FPage == CalibrationPage)
        FCalibrated = true;
}
