#pragma once
#include <functional>

// The main window's re-layout: any number of requests make one layout, run
// once the application is idle.
class TIdleLayout {
public:
    // Takes the application's idle event for as long as it lives.
    explicit TIdleLayout(std::function<void()> Layout);
    ~TIdleLayout();
    TIdleLayout(const TIdleLayout&) = delete;
    TIdleLayout& operator=(const TIdleLayout&) = delete;

    bool Pending() const { return FPending; }
    void Request();
    // Runs the layout when one was requested since the last.
    void RunIfPending();

    // The base font height for pages of the given size: a 36th of the
    // smaller side, never below 10 pixels.
    static int BaseFontHeight(int Width, int Height);

private:
    void Idle(class TObject* Sender, bool& Done);

    std::function<void()> FLayout;
    bool FPending = false;
};
