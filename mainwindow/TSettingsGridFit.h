#pragma once
#include <QObject>

#include <functional>
#include <vector>

class QFont;
class TCustomGridPanel;
class TFont;
class TWinControl;

// Fits the settings grids of the main window to their width: the largest
// font, up to the page's base height, at which every editor's caption wraps
// into two lines and every list text fits its list; the rows (all but the
// zero-size ones) then take the height two caption lines need, or more where
// the smallest font still wraps a caption into more. A watched grid whose
// width is no longer the one it was last fitted to asks for the window's
// layout pass, which fits them all.
class TSettingsGridFit : public QObject {
public:
    explicit TSettingsGridFit(std::function<void()> RequestFit);
    void Watch(TCustomGridPanel* Grid);
    // Every watched grid takes Base at the height all of them fit.
    void FitAll(const TFont& Base);
    // How often the grids were fitted: once for each change that asks.
    int Fits() const { return FFits; }
    // Every grid is as wide as at the last fit.
    bool Fitted() const;

    // The largest height of Base, at most its own, at which the grid's editors fit.
    static int FittedHeight(TCustomGridPanel* Grid, const TFont& Base);
    // The grid takes Font and rows for Lines lines of its captions.
    static void Apply(TCustomGridPanel* Grid, const TFont& Font, int Lines);
    // The editors of a grid start their values alike, where the widest
    // value part needs, or where the widest that leaves every caption whole
    // within Lines lines does; a value part that needs more still gets it.
    static void LineUpValues(TCustomGridPanel* Grid, const QFont& Font, int Lines);
    // Two columns of editors side by side share their width: the left one
    // keeps its Designed width where both columns get what they need, else
    // the width nearest to it that gives them that, or where they cannot
    // both have it, a part in proportion to their needs.
    static void ShareColumns(TWinControl* Left, TWinControl* Right, int Designed, const QFont& Font);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::function<void()> FRequestFit;
    std::vector<TCustomGridPanel*> FGrids;
    // Each grid's width at the last fit, in the grids' order: a resize that
    // leaves it, as one held back while the grid's tab was hidden and sent
    // later, asks for nothing.
    std::vector<int> FFittedWidths;
    int FFits = 0;
};
