#pragma once
#include "platform/vcl/TDrawTextLayout.h"

#include <QObject>

#include <functional>
#include <vector>

class QFont;
class TCustomGridPanel;
class TFont;
class TWinControl;

namespace Vcl::Morvctrls {
class TKontrolkaNastaw;
}

// Fits the settings grids of the main window to their width: the largest
// font, up to the page's base height, at which every editor's caption wraps
// into two lines and every list text fits its list; the rows (all but the
// zero-size ones) then take the height two caption lines need, or more where
// the smallest font still wraps a caption into more. A grid that
// is watched asks for a new fit whenever its width changes, as when its page
// is first shown.
class TSettingsGridFit : public QObject {
public:
    explicit TSettingsGridFit(std::function<void()> Refit);
    void Watch(TCustomGridPanel* Grid);
    // Every watched grid takes Base at the height all of them fit.
    void FitAll(const TFont& Base) const;

    // The largest height of Base, at most its own, at which the grid's editors fit.
    static int FittedHeight(TCustomGridPanel* Grid, const TFont& Base);
    // The grid takes Font and rows for Lines lines of its captions.
    static void Apply(TCustomGridPanel* Grid, const TFont& Font, int Lines);
    // The row height of an editor grid with captions of Lines lines in Font.
    static int RowHeight(const QFont& Font, int Lines);
    // The most lines a caption of the grid wraps into in Font.
    static int CaptionLines(TCustomGridPanel* Grid, const QFont& Font);
    // What an editor's value part needs in Font: its list's longest item,
    // bold as the list draws it, and the details button; 0 without a list.
    static int ValueWidth(const Vcl::Morvctrls::TKontrolkaNastaw& Editor, const QFont& Font);
    // An editor's caption as it wraps when the editor is Width pixels wide.
    static TDrawTextLayout Caption(const Vcl::Morvctrls::TKontrolkaNastaw& Editor, const QFont& Font, int Width);
    // True when the caption and list texts of an editor Width pixels wide
    // fit it in Font.
    static bool Fits(const Vcl::Morvctrls::TKontrolkaNastaw& Editor, const QFont& Font, int Width);

    // The editors of a grid start their values alike, where the widest
    // value part needs, or where the widest that leaves every caption whole
    // within Lines lines does; a value part that needs more still gets it.
    static void LineUpValues(TCustomGridPanel* Grid, const QFont& Font, int Lines);
    // Two columns of editors side by side share their width: the left one
    // keeps its Designed width where both columns get what they need, else
    // the width nearest to it that gives them that, or where they cannot
    // both have it, a part in proportion to their needs.
    static void ShareColumns(TWinControl* Left, TWinControl* Right, int Designed, const QFont& Font);
    // The narrowest a column of editors may be in Font: each editor's
    // caption wraps no word and its value part gets what it needs.
    static int ColumnNeed(TWinControl* Column, const QFont& Font);

    // Below the form's own font height nothing is gained by shrinking.
    static constexpr int SmallestFontHeight = 11;
    static constexpr int SmallestRowHeight = 28;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::function<void()> FRefit;
    std::vector<TCustomGridPanel*> FGrids;
    bool FRefitting = false;
};
