#pragma once
#include "platform/vcl/TIdleEvent.h"

#include <functional>

// The main window's re-layout: any number of requests make one layout, run
// once the application is idle.
class TIdleLayout {
public:
    explicit TIdleLayout(std::function<void()> Layout);

    bool Pending() const { return FPending; }
    void Request();
    // Runs the layout when one was requested since the last.
    void RunIfPending();

    // The base font height for pages of the given size: a 36th of the
    // smaller side, never below 10 pixels.
    static int BaseFontHeight(int Width, int Height);

private:
    std::function<void()> FLayout;
    TIdleEvent FIdle;
    bool FPending = false;
};
