/*
 * Records changes in a fixed area of slots and turns that area into a sorted list. AddRecord
 * stores nothing itself: it returns the slot writes for the caller to carry out, or none if the
 * change is already recorded. It prefers a record of the same day and PC, then a free slot, and
 * merges two records only when the area is full. Area must hold SlotCount records of
 * TZapisZmiany::Size bytes.
 */
#include "controller/history/ChangeHistory.h"

#include <algorithm>
#include <array>

namespace ChangeHistory {

namespace {

using TArea = std::array<TZapisZmiany, SlotCount>;

TArea Records(const std::uint8_t* Area)
{
    TArea records;
    for (unsigned slot = 0; slot < SlotCount; ++slot)
        records[slot] = TZapisZmiany::From(Area + slot * TZapisZmiany::Size);
    return records;
}

// The two slots merged to make room in a full area: Freed gives its kind
// bits to Kept and takes the new record.
struct TPair {
    unsigned Freed;
    unsigned Kept;
};

bool SameDayAndPc(const TZapisZmiany& A, const TZapisZmiany& B)
{
    return A.SameDay(B) && A.SamePc(B);
}

// Slots ordered from the oldest record; on equal dates the lower slot first.
std::vector<unsigned> ByAge(const TArea& Records, std::vector<unsigned> Slots)
{
    std::stable_sort(Slots.begin(), Slots.end(),
        [&Records](unsigned a, unsigned b) { return Records[a].DateBefore(Records[b]); });
    return Slots;
}

TPair PairToMerge(const TArea& Records)
{
    // Records of the same day and PC can share one slot without losing a date, so they are merged
    // first. Slot 0 has to survive: a match of 0 and 2 frees 2, while a match of 1 and 2 frees 1.
    for (unsigned i = 0; i < SlotCount; ++i)
        for (unsigned j = i + 1; j < SlotCount; ++j)
            if (SameDayAndPc(Records[i], Records[j]))
                return i == 0 ? TPair{ j, 0 } : TPair{ i, j };

    // Slot 0 is never freed: the oldest two of the others, unless a PC has
    // older records of its own, whose oldest two then go together.
    std::vector<unsigned> others;
    for (unsigned slot = 1; slot < SlotCount; ++slot)
        others.push_back(slot);
    const std::vector<unsigned> byAge = ByAge(Records, others);
    TPair pair{ byAge[0], byAge[1] };

    const TZapisZmiany* reference = &Records[1];
    std::vector<bool> grouped(SlotCount, false);
    for (unsigned first : others) {
        if (grouped[first])
            continue;
        std::vector<unsigned> group;
        for (unsigned slot : others)
            if (!grouped[slot] && Records[slot].SamePc(Records[first])) {
                grouped[slot] = true;
                group.push_back(slot);
            }
        if (group.size() < 2)
            continue;
        const std::vector<unsigned> groupByAge = ByAge(Records, group);
        // The reference moves to each group that wins, so a later group must reach back strictly
        // further to replace it.
        if (Records[groupByAge[0]].DateBefore(*reference)) {
            pair = { groupByAge[0], groupByAge[1] };
            reference = &Records[groupByAge[0]];
        }
    }
    return pair;
}

} // namespace

std::vector<TSlotWrite> AddRecord(const std::uint8_t* Area, int Kind, const QDate& Today,
    const TZapisZmiany::TPcId& PcId, const std::function<std::uint8_t()>& Fingerprint)
{
    const std::uint8_t bits = Kind >= 0 && Kind <= 7 ? static_cast<std::uint8_t>(1u << Kind) : 0;
    TZapisZmiany fresh = TZapisZmiany::Make(Today, bits, PcId);
    const TArea records = Records(Area);

    int target = -1;
    bool merge = false;
    // The search goes on past a free slot, since a later slot may hold a record of the same day
    // and PC, which takes precedence. Only the first free slot is remembered.
    for (unsigned slot = 0; slot < SlotCount && !merge; ++slot) {
        const TZapisZmiany& record = records[slot];
        if (!record.IsValid()) {
            if (target < 0)
                target = static_cast<int>(slot);
            continue;
        }
        if (Kind == EnsureNotEmpty)
            return {};
        if (SameDayAndPc(record, fresh)) {
            if ((record.KindBits() & bits) == bits)
                return {};
            target = static_cast<int>(slot);
            merge = true;
        }
    }

    if (merge) {
        TZapisZmiany merged = records[target];
        merged.AddKindBits(bits);
        merged.SetCheckByte();
        return { { static_cast<unsigned>(target), merged } };
    }
    if (target >= 0) {
        // Only a record placed in slot 0 asks for the fingerprint, and an empty callback counts as
        // 0. It has to be in place before the check byte is set.
        if (target == 0)
            fresh.SetFingerprint(Fingerprint ? Fingerprint() : 0);
        fresh.SetCheckByte();
        return { { static_cast<unsigned>(target), fresh } };
    }

    const TPair pair = PairToMerge(records);
    // The kept record takes over the kinds of the freed one. It stands first in the result, so a
    // caller that writes in order stores those kinds before their old slot is overwritten.
    TZapisZmiany kept = records[pair.Kept];
    kept.AddKindBits(records[pair.Freed].KindBits());
    kept.SetCheckByte();
    fresh.SetCheckByte();
    return { { pair.Kept, kept }, { pair.Freed, fresh } };
}

bool EntryLess(const TRekordZmiana& A, const TRekordZmiana& B)
{
    return A.Date < B.Date || (A.Date == B.Date && A.Kind < B.Kind);
}

std::list<TRekordZmiana> BuildList(const std::uint8_t* Area)
{
    std::list<TRekordZmiana> entries;
    for (const TZapisZmiany& record : Records(Area)) {
        const QDate date = record.Date();
        if (!record.IsValid() || !date.isValid())
            continue;
        TRekordZmiana entry;
        entry.PcId = record.PcId();
        entry.Date = TRekordZmiana::DateOf(date);
        if (record.KindBits() == 0) {
            entries.push_back(entry);
            continue;
        }
        // Each set bit gives an entry of its own: binary 101 yields kinds 0 and 2 with the same
        // date and PC.
        for (int bit = 0; bit < 8; ++bit)
            if (record.KindBits() >> bit & 1) {
                entry.Kind = static_cast<std::int8_t>(bit);
                entries.push_back(entry);
            }
    }
    entries.sort(EntryLess);
    // The earliest entry marks the first connection. If it has no kind, it is relabelled;
    // otherwise a copy goes ahead of it, so the change itself stays in the list. An empty list
    // stays empty.
    if (!entries.empty()) {
        if (entries.front().Kind == TRekordZmiana::NoKind) {
            entries.front().Kind = TRekordZmiana::FirstConnection;
        } else {
            TRekordZmiana first = entries.front();
            first.Kind = TRekordZmiana::FirstConnection;
            entries.push_front(first);
        }
    }
    return entries;
}

} // namespace ChangeHistory
