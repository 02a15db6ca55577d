#pragma once
#include <cstdint>

// A marked time span of the oscilloscope; a negative level marks none.
struct TScopeTimeCursorRec {
    std::int32_t Start = 0;
    std::int32_t End = 0;
    double Level = -1; // height in the plot, a fraction from the top
};
