#pragma once
#include <QObject>
#include <QRect>

#include <vector>

class TControl;
class TWinControl;
class TWrapperControl;
namespace Vcl::Morvctrls {
class TSpinner;
}

// Controls laid out side by side for the window's font, that keep their
// texts whole when a larger window grows the font: each is as large as
// designed, or as its text needs where that is more, the next one starts
// the designed gap after it, and their bar grows to the tallest of them.
// Where the font shrinks again, everything returns to its designed size.
// A control that fills a cell of a grid panel widens its column instead.
class TTextRoom : public QObject {
public:
    // The controls of one bar, left to right, as they stand now; where they
    // do not fit the bar's width they go on in lines below, and the bar
    // grows to hold them.
    static void KeepRun(const std::vector<TWrapperControl*>& Controls, int Gap);
    // A single-line field, or a list's field, as wide as its text needs and
    // never narrower than it stands now.
    static void KeepWidth(TWrapperControl* Field);
    // A spin editor whose field, beside its buttons, keeps its number whole.
    static void KeepWidth(Vcl::Morvctrls::TSpinner* Spinner);
    // A control alone in its column of a grid panel of percentage columns:
    // the column keeps its designed share, or takes the width the control's
    // text needs where that is more, whatever the grid's width; the other
    // columns share the rest as designed.
    static void KeepColumn(TWrapperControl* Control);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TPlaced {
        TWrapperControl* Control;
        QRect Designed;
        // What is placed and sized: the control, or what holds it beside
        // controls of its own.
        TControl* Holder;
    };
    enum TKeep { kWidth, kRun, kColumn };
    static void KeepWidth(TWrapperControl* Field, TControl* Holder);
    TTextRoom(TWinControl* Bar, const std::vector<TWrapperControl*>& Controls, int Gap, TKeep Keep);
    void Fit();
    void FitRun();
    void FitColumn();

    TWinControl* FBar;
    std::vector<TPlaced> FControls;
    int FGap;
    TKeep FKeep;
    // The grid's column shares as designed, for a column kept.
    std::vector<double> FShares;
    int FBarHeight;
    bool FFitting = false;
    bool FPending = false;
};
