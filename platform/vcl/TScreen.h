#pragma once
#include "platform/vcl/TFont.h"

#include <memory>

// The screen as the program sees it: 96 pixels an inch, and the font the
// desktop uses for icon titles.
class TScreen {
public:
    TScreen();
    ~TScreen();

    int PixelsPerInch() const { return 96; }
    TFont* IconFont() const { return FIconFont.get(); }

private:
    std::unique_ptr<TFont> FIconFont;
};

TScreen& Screen();
