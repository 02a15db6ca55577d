#pragma once
#include "platform/vcl/TIdleEvent.h"

#include <QObject>

#include <functional>

class QWidget;

// The window's one layout pass: any number of requests make one layout, run
// once the application is idle. Whatever changes what the window's pages
// need asks for it; nothing fits by itself.
class TIdleLayout : public QObject {
    Q_OBJECT
public:
    // Lives as long as Window, the window it lays out.
    TIdleLayout(QWidget* Window, std::function<void()> Layout);

    bool Pending() const { return FPending; }
    void Request();
    // Runs the layout when one was requested since the last.
    void RunIfPending();

    // A control hidden with its page hears of a new size only when it
    // shows, and only then aligns what it holds: the pass hands the sizes
    // of Control and all it holds over first, as showing would, so that the
    // pages behind others are fitted at the sizes they will show at and
    // showing one asks for no fit.
    static void SendHeldGeometry(QWidget* Control);

    // The base font height for pages of the given size: a 36th of the
    // smaller side, never below 10 pixels.
    static int BaseFontHeight(int Width, int Height);

protected:
    // A control under the window asks for the pass (TLayoutRequest).
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::function<void()> FLayout;
    TIdleEvent FIdle;
    bool FPending = false;
    bool FRunning = false;
};
