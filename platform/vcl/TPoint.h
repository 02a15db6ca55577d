#pragma once

// A point in a control's or canvas's pixel coordinates.
struct TPoint {
    int X = 0;
    int Y = 0;

    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};
