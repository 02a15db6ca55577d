/*
 * Shortens code lists in place by taking out filler entries, never real codes. CompactDtcList
 * marks the fillers to drop, Squeeze closes the gaps, and the used length is then measured afresh.
 * With too few fillers the result stays longer than Keep.
 */
#include "controller/DtcList.h"

#include <algorithm>
#include <vector>

namespace DtcList {

std::int32_t DtcUsedLength(const std::int16_t* Entries, std::int32_t Count, std::int16_t Filler)
{
    while (Count > 0 && Entries[Count - 1] == Filler)
        --Count;
    return std::max(Count, 0);
}

namespace {

// Moves the entries of [0, End) that are not dropped down in order and fills
// the freed places up to End.
void Squeeze(std::int16_t* Entries, std::int32_t End, const std::vector<bool>& Dropped, std::int16_t Filler)
{
    std::int32_t to = 0;
    for (std::int32_t from = 0; from < End; ++from)
        if (!Dropped[from])
            Entries[to++] = Entries[from];
    std::fill(Entries + to, Entries + End, Filler);
}

} // namespace

std::int32_t CompactDtcList(std::int16_t* Entries, std::int32_t Count, std::int32_t Keep, std::int16_t Filler,
    bool Forward)
{
    if (Entries == nullptr || Count <= 0)
        return 0;
    if (Count <= Keep)
        return DtcUsedLength(Entries, Count, Filler);

    std::vector<bool> dropped(static_cast<std::size_t>(Count), false);
    if (Forward || Keep < 4) {
        // With Keep 4, the list 0 5 0 7 0 9 loses its first two fillers and becomes 5 7 0 9 0 0,
        // used length 4.
        std::int32_t drops = Count - Keep;
        for (std::int32_t i = 0; i < Count && drops > 0; ++i)
            if (Entries[i] == Filler) {
                dropped[i] = true;
                --drops;
            }
        Squeeze(Entries, Count, dropped, Filler);
        return DtcUsedLength(Entries, Count, Filler);
    }

    const std::int32_t used = DtcUsedLength(Entries, Count, Filler);
    if (used <= Keep)
        return used;
    // Only the excess of the used part is dropped, so leading fillers survive where possible: with
    // Keep 4, 0 5 0 7 0 9 becomes 0 5 7 9 0 0.
    std::int32_t needed = used - Keep;
    for (std::int32_t i = used - 1; i >= 0 && needed > 0; --i)
        if (Entries[i] == Filler) {
            dropped[i] = true;
            --needed;
        }
    Squeeze(Entries, used, dropped, Filler);
    return DtcUsedLength(Entries, Count, Filler);
}

std::int32_t RemoveEmptyDtcEntries(std::int16_t* Entries, std::int32_t Count, std::int32_t Keep)
{
    return CompactDtcList(Entries, Count, Keep, 0, false);
}

} // namespace DtcList
