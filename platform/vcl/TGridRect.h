#pragma once

// A block of grid cells by column (Left, Right) and row (Top, Bottom), both
// ends inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};
