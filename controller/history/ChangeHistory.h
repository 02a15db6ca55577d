#pragma once
// The controller's change history: 16 records of one day and one PC in a
// 512-byte memory area. Adding a change finds the record it belongs to, or a
// free slot, or merges two records to make room; the area then changes only
// by the record writes returned, in order.
#include "controller/TRekordZmiana.h"
#include "controller/TZapisZmiany.h"

#include <QDate>

#include <functional>
#include <list>
#include <vector>

namespace ChangeHistory {

constexpr unsigned SlotCount = 16;
constexpr unsigned AreaSize = SlotCount * TZapisZmiany::Size;
// The kind that only makes sure the area is not empty.
constexpr int EnsureNotEmpty = 254;

struct TSlotWrite {
    unsigned Slot;
    TZapisZmiany Record;
};

// The writes that record a change of Kind (0-7; EnsureNotEmpty; anything
// else a record without kind bits) made on Today from PcId. Fingerprint is
// asked only when a new record goes into slot 0.
std::vector<TSlotWrite> AddRecord(const std::uint8_t* Area, int Kind, const QDate& Today,
    const TZapisZmiany::TPcId& PcId, const std::function<std::uint8_t()>& Fingerprint);

// The entries of the valid records, ordered by date and kind, led by the
// first-connection entry; records of dates that do not exist are left out.
std::list<TRekordZmiana> BuildList(const std::uint8_t* Area);

// Ordering of the list: by date, then by kind.
bool EntryLess(const TRekordZmiana& A, const TRekordZmiana& B);

} // namespace ChangeHistory
