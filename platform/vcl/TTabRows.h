#pragma once
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class TPageControl;
class TTabRow;

// The tab rows of a page control: one row while the tabs fit its width,
// in their smallest font at worst; else as many rows as the tabs need in
// the control's own font. Every row holds all the tabs and shows only its
// own, so a tab has the same index in each; the row of the active tab
// stands at the bottom, next to the pages, the others above it in order.
class TTabRows {
public:
    // Made connects each new row.
    TTabRows(TPageControl* Control, std::function<void(TTabRow*)> Made);

    int Count() const;
    void AddTab(const QString& Text);
    void RemoveTabs();
    void SetTabText(int Tab, const QString& Text);
    // Every row takes Tab as its current one; a row without it shows no
    // tab as current.
    void SetCurrent(int Tab);
    // Lays the rows out across the top of Area, Active's row the lowest;
    // returns the height they take.
    int Place(const QRect& Area, int Active);
    // The row showing Tab; the first one without such a tab.
    TTabRow* RowOf(int Tab) const;
    void Repaint();

private:
    TTabRow* AddRow();

    TPageControl* FControl;
    std::function<void(TTabRow*)> FMade;
    std::vector<TTabRow*> FRows;
    // The row of each tab, as last placed.
    std::vector<int> FRowOf;
};
