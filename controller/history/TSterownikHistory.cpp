// The model's change history: records added for today and this PC, written
// record by record, and the list the history window shows.
#include "controller/TSterownik.h"
#include "controller/history/ChangeHistory.h"
#include "foundation/MyMemory.h"
#include "foundation/SystemServices.h"
#include "platform/vcl/TPngImage.h"

#include <cstring>

namespace {
constexpr std::uint8_t HistoryBlock = 5;
constexpr int MaxHistoryKind = 7;
constexpr int LogoResource = 10000;
const QString ProductName = QStringLiteral("PELM VUSK");
// Fixed for this build; the records of another build differ by it.
constexpr std::uint32_t FingerprintConstant = 0x5A;
} // namespace

std::uint8_t TSterownik::BuildFingerprint() const
{
    const TGraphic* logo = FLogo.Graphic();
    if (logo == nullptr || logo->Empty())
        return 0;
    // The build's own PNG logo, where the program carries one, stands for
    // the picture loaded.
    TPngImage png;
    const QImage& bitmap = SystemServices::LoadPngResource(&png, LogoResource) ? png.Image() : logo->Image();
    if (bitmap.isNull())
        return 0;
    std::uint32_t sum = 0;
    for (const QChar c : QStringView(ProductName).chopped(1))
        sum += c.unicode();
    for (int x = 0; x < bitmap.width(); ++x)
        for (int y = 0; y < bitmap.height(); ++y)
            sum += static_cast<std::uint32_t>(qRed(bitmap.pixel(x, y))); // the low byte of a colour value
    return static_cast<std::uint8_t>(sum - FingerprintConstant);
}

std::uint8_t TSterownik::SumBytes(const std::uint8_t* Begin, const std::uint8_t* End, std::uint8_t Start)
{
    return static_cast<std::uint8_t>(Start + MyMemory::memsum8(Begin, static_cast<std::size_t>(End - Begin)));
}

void TSterownik::WriteHistoryRecord(const TZapisZmiany& Record, unsigned Slot)
{
    if (!FCaps.HasChangeHistory() || Slot >= ChangeHistory::SlotCount)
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
    if (!FCaps.HasChangeHistory())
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
    if (FCaps.HasChangeHistory())
        HistoryList = ChangeHistory::BuildList(HistoryArea.data());
}
