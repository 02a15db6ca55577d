/*
 * Scans the stored records once for a zoomed view and keeps, column by column, the lowest and
 * highest raw value of each channel given. Measure fills the tables; IndexOf and Range then answer
 * from them, so both describe the view last measured, and an index must not be kept across a new
 * Measure.
 */
#include "controls/TScopeColumnRanges.h"

#include "controls/TScopeStore.h"

#include <algorithm>
#include <limits>

void TScopeColumnRanges::Measure(const TScopeStore& Store, const std::vector<TChannel>& Channels, int First, int Last,
    int Zoom, int End)
{
    const std::size_t count = Channels.size();
    channels_.clear();
    for (const TChannel& channel : Channels)
        channels_.push_back(channel.Channel);
    first_ = First;
    columns_ = std::max(Last - First + 1, 0);
    // An untouched cell keeps its low above its high, which Range reports as a column without
    // records.
    low_.assign(std::size_t(columns_) * count, std::numeric_limits<int>::max());
    high_.assign(std::size_t(columns_) * count, std::numeric_limits<int>::min());
    const std::uint32_t size = Store.RecordSize();
    for (int c = 0; c < columns_; ++c) {
        const std::size_t column = std::size_t(c) * count;
        const int from = (First + c) * Zoom;
        // End cuts the last column short: with Zoom 4 and End 10, column 2 asks for records 8 and
        // 9.
        const int to = std::max(std::min(from + Zoom, End), from + 1);
        for (int r = from; r < to;) {
            const std::span<const std::uint8_t> held = Store.Run(r, to - r);
            if (held.empty()) {
                ++r;
                continue;
            }
            for (std::size_t k = 0; k < count; ++k) {
                const TScopeReading read = Channels[k].Read;
                int low = low_[column + k], high = high_[column + k];
                for (std::size_t at = 0; at < held.size(); at += size) {
                    const int raw = read(held.data() + at);
                    low = std::min(low, raw);
                    high = std::max(high, raw);
                }
                // Written back after each stretch, so a second stretch of the same column widens
                // the range.
                low_[column + k] = low;
                high_[column + k] = high;
            }
            r += static_cast<int>(held.size() / size);
        }
    }
}

int TScopeColumnRanges::IndexOf(const wykres* Channel) const
{
    const auto at = std::find(channels_.begin(), channels_.end(), Channel);
    return at == channels_.end() ? -1 : static_cast<int>(at - channels_.begin());
}

bool TScopeColumnRanges::Range(int Index, int Column, int& Low, int& High) const
{
    const int column = Column - first_;
    if (Index < 0 || column < 0 || column >= columns_)
        return false;
    // With three channels, index 1 of the third column lies at 2 * 3 + 1 = 7.
    const std::size_t at = std::size_t(column) * channels_.size() + std::size_t(Index);
    Low = low_[at];
    High = high_[at];
    return Low <= High;
}
