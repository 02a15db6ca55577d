#pragma once
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TFont.h"

#include <memory>

// The screen as the program sees it: its pixels an inch (96 unless a test
// sets another), the font the desktop uses for icon titles, and the pointer
// shape that overrides every control's own while it is not crDefault.
class TScreen {
public:
    TScreen();
    ~TScreen();

    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TFont* IconFont() const { return FIconFont.get(); }

private:
    std::unique_ptr<TFont> FIconFont;
    int FPixelsPerInch = 96;
    TCursor FCursor = crDefault;
};

TScreen& Screen();
