#pragma once

// The extent of a text or an area in pixels.
struct TSize {
    int cx = 0;
    int cy = 0;

    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};
