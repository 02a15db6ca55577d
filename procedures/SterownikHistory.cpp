// The model's change history: records added for today and this PC, written
// record by record, and the list the history window shows.
#include "controller/TSterownik.h"
#include "procedures/ChangeHistory.h"

#include <cstring>

namespace {
constexpr std::uint8_t HistoryBlock = 5;
} // namespace

bool TSterownik::HasChangeHistory() const
{
    // The history area came with 2011-02-10 firmware; an unstamped firmware
    // cannot be told apart from one that predates it, so it gets no record.
    return BuildDateFrom(11, 2, 10);
}

std::uint8_t TSterownik::BuildFingerprint() const
{
    // The fingerprint is drawn from the logo picture, which the model has
    // not loaded: the result is then 0.
    return 0;
}

void TSterownik::WriteHistoryRecord(const TZapisZmiany& Record, unsigned Slot)
{
    if (!HasChangeHistory() || Slot >= ChangeHistory::SlotCount)
        return;
    const unsigned at = Slot * TZapisZmiany::Size;
    std::memcpy(HistoryArea.data() + at, Record.Bytes.data(), TZapisZmiany::Size);
    WriteBlock(HistoryBlock, HistoryArea.data(), ChangeHistory::AreaSize, ChangeHistory::AreaSize, TZapisZmiany::Size,
        at);
}

void TSterownik::AddHistoryRecord(int Kind)
{
    if (!HasChangeHistory())
        return;
    const auto writes = ChangeHistory::AddRecord(HistoryArea.data(), Kind, QDate::currentDate(), PcId,
        [this] { return BuildFingerprint(); });
    for (const ChangeHistory::TSlotWrite& write : writes)
        WriteHistoryRecord(write.Record, write.Slot);
}

void TSterownik::BuildHistoryList()
{
    HistoryList.clear();
    if (HasChangeHistory())
        HistoryList = ChangeHistory::BuildList(HistoryArea.data());
}
