// The model's change history: records added for today and this PC, written
// record by record, and the list the history window shows.
#include "controller/TSterownik.h"
#include "procedures/ChangeHistory.h"

#include <cstring>

namespace {
constexpr std::uint32_t FirstHistoryFirmware = 20110210;
constexpr std::uint8_t HistoryBlock = 5;
constexpr int MaxHistoryKind = 7;
} // namespace

bool TSterownik::HasChangeHistory() const
{
    return ActiveBlock.IsFirmwareFrom(FirstHistoryFirmware);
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
    // Until this connection has read the controller's area the image holds
    // none of its records: a record added now would take a slot they use.
    if (!FHistoryAreaRead) {
        if (Kind >= 0 && Kind <= MaxHistoryKind)
            FPendingHistoryKinds = static_cast<std::uint8_t>(FPendingHistoryKinds | 1u << Kind);
        return;
    }
    if (!HasChangeHistory())
        return;
    const auto writes = ChangeHistory::AddRecord(HistoryArea.data(), Kind, QDate::currentDate(), PcId,
        [this] { return BuildFingerprint(); });
    for (const ChangeHistory::TSlotWrite& write : writes)
        WriteHistoryRecord(write.Record, write.Slot);
}

void TSterownik::TakeHistoryArea(const std::uint8_t* Area)
{
    std::memcpy(HistoryArea.data(), Area, HistoryArea.size());
    FHistoryAreaRead = true;
    BuildHistoryList();
    AddHistoryRecord(ChangeHistory::EnsureNotEmpty);
    const std::uint8_t pending = FPendingHistoryKinds;
    FPendingHistoryKinds = 0;
    for (int kind = 0; kind <= MaxHistoryKind; ++kind)
        if (pending & 1u << kind)
            AddHistoryRecord(kind);
}

void TSterownik::BuildHistoryList()
{
    HistoryList.clear();
    if (HasChangeHistory())
        HistoryList = ChangeHistory::BuildList(HistoryArea.data());
}
