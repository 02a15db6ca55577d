#pragma once
#include <QObject>

class TWinControl;
class TWrapperControl;

// Controls that keep their texts whole as the window's font grows. A text
// fit watches what changes the room its texts need (a new font, a new text,
// a control shown, its holder's width other than the one it was last fitted
// to) and asks the window's layout pass for a fit; it never fits by itself.
// The pass fits all of them once, last, after it has set the fonts.
class TTextFit : public QObject {
    Q_OBJECT
public:
    // Every text fit under Window that is shown.
    static void FitAll(QWidget* Window);

protected:
    // Lives as long as Host, what holds the controls it places.
    explicit TTextFit(TWinControl* Host);
    // A new font or a new text of Control asks for a fit.
    void Watch(TWrapperControl* Control);
    // A new width of Host asks for a fit.
    void WatchWidth();
    virtual void Fit() = 0;
    TWinControl* Host() const { return FHost; }

    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TWinControl* FHost;
    bool FWidthWatched = false;
    // The holder's width at the last fit: a resize that leaves it, a new
    // height only, asks for nothing; a hidden holder waits for its controls
    // to show.
    int FFittedWidth = -1;
};
