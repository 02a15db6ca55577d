#include "controller/engine/TDaneBiezace.h"

#include <algorithm>

TDaneBiezace::TDaneBiezace(const std::uint8_t* Record, unsigned Length)
    : FRecord(Record)
    , FLength(Record ? std::min(Length, Size) : 0)
{
    // Each item starts right after the one before, whether or not that one
    // arrived whole; an item whose count byte did not arrive is absent.
    unsigned at = ItemAAt;
    for (TItem& item : FItems) {
        if (at >= FLength)
            break;
        item.Declared = FRecord[at];
        item.Data = FRecord + at + 1;
        item.Count = std::min(item.Declared, FLength - at - 1);
        item.Present = true;
        at += 1 + item.Declared;
    }
    // The readouts come only with a non-zero count that is not the last byte;
    // the count only signals them, their bytes are read as far as they came.
    TItem& readouts = FItems[iF];
    if (readouts.Present && (readouts.Declared == 0 || readouts.Count == 0))
        readouts = TItem();
    else if (readouts.Present)
        readouts.Count = static_cast<unsigned>(FRecord + FLength - readouts.Data);
}

bool TDaneBiezace::StatusItemFits() const
{
    return FLength >= ItemAAt + 1 && FItems[iA].Declared <= FLength - (ItemAAt + 1);
}
