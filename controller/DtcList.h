#pragma once
// Compacting the OBD auto-erase lists: lists of 16-bit trouble codes in which
// a filler value (0) marks an empty entry.
#include <cstdint>

namespace DtcList {

// Index of the last entry that is not the filler, plus one; 0 when all are.
std::int32_t DtcUsedLength(const std::int16_t* Entries, std::int32_t Count, std::int16_t Filler);

// Drops filler entries so that the used part fits into Keep entries and
// returns the used length afterwards. The forward variant (Forward, or Keep
// below 4) drops up to Count - Keep fillers from the first one on; the
// backward variant drops just as many fillers as the used part is too long,
// the last ones first. Entries keep their order; freed places become filler.
std::int32_t CompactDtcList(std::int16_t* Entries, std::int32_t Count, std::int32_t Keep, std::int16_t Filler,
    bool Forward);

// CompactDtcList with filler 0, backward unless Keep is below 4.
std::int32_t RemoveEmptyDtcEntries(std::int16_t* Entries, std::int32_t Count, std::int32_t Keep);

} // namespace DtcList
