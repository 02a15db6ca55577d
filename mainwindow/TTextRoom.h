#pragma once
#include <QObject>
#include <QRect>

#include <vector>

class TWinControl;
class TWrapperControl;

// Controls laid out side by side for the window's font, that keep their
// texts whole when a larger window grows the font: each is as large as
// designed, or as its text needs where that is more, the next one starts
// the designed gap after it, and their bar grows to the tallest of them.
// Where the font shrinks again, everything returns to its designed size.
class TTextRoom : public QObject {
public:
    // The controls of one bar, left to right, as they stand now.
    static void KeepRun(const std::vector<TWrapperControl*>& Controls, int Gap);
    // A single-line field, or a list's field, as wide as its text needs and
    // never narrower than it stands now.
    static void KeepWidth(TWrapperControl* Field);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TPlaced {
        TWrapperControl* Control;
        QRect Designed;
    };
    TTextRoom(TWinControl* Bar, const std::vector<TWrapperControl*>& Controls, int Gap, bool Heights);
    void Fit();

    TWinControl* FBar;
    std::vector<TPlaced> FControls;
    int FGap;
    bool FHeights;
    int FBarHeight;
    bool FFitting = false;
    bool FPending = false;
};
