#pragma once
#include "platform/vcl/TPoint.h"

// A rectangle as the platform's drawing calls take it: the right and bottom
// edges lie outside the rectangle, so Width is Right - Left.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int ALeft, int ATop, int ARight, int ABottom)
        : Left(ALeft)
        , Top(ATop)
        , Right(ARight)
        , Bottom(ABottom)
    {
    }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr TPoint TopLeft() const { return { Left, Top }; }
    constexpr TPoint BottomRight() const { return { Right, Bottom }; }
    constexpr bool Contains(const TPoint& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
