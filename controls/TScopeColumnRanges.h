#pragma once
#include "controls/TScopeReading.h"

#include <cstddef>
#include <vector>

class TScopeStore;
struct wykres;

// The lowest and highest raw value of every channel drawn, in every column
// of a zoomed view. The records are read a stretch at a time for all the
// channels together: a stretch stays in the cache while each channel reads
// it, where a pass over the whole recording for every channel would fetch
// each record from memory once a channel.
class TScopeColumnRanges {
public:
    struct TChannel {
        const wykres* Channel;
        TScopeReading Read;
    };

    // Columns First to Last of Zoom records each; only records before End
    // count.
    void Measure(const TScopeStore& Store, const std::vector<TChannel>& Channels, int First, int Last, int Zoom,
        int End);
    // Where the channel's ranges lie, -1 for one not measured.
    int IndexOf(const wykres* Channel) const;
    // False when the view holds none of the column's records.
    bool Range(int Index, int Column, int& Low, int& High) const;

private:
    std::vector<const wykres*> channels_;
    int first_ = 0;
    int columns_ = 0;
    // Column by column, a value for each channel.
    std::vector<int> low_;
    std::vector<int> high_;
};
