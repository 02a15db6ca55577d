#include "controller/history/TChangeHistory.h"

#include "controller/TFirmwareCapabilities.h"
#include "controller/history/ChangeHistory.h"
#include "foundation/SystemServices.h"
#include "platform/vcl/TPngImage.h"

#include <cstring>
#include <utility>

namespace {
constexpr int MaxHistoryKind = 7;
constexpr int LogoResource = 10000;
const QString ProductName = QStringLiteral("PELM VUSK");
// Fixed for this build; the records of another build differ by it.
constexpr std::uint32_t FingerprintConstant = 0x5A;
} // namespace

TChangeHistory::TChangeHistory(std::array<std::uint8_t, 512>& Area, const TFirmwareCapabilities& Capabilities,
    TRecordWriter WriteRecord)
    : FArea(Area)
    , FCaps(Capabilities)
    , FWriteRecord(std::move(WriteRecord))
{
}

std::uint8_t TChangeHistory::BuildFingerprint() const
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

void TChangeHistory::WriteHistoryRecord(const TZapisZmiany& Record, unsigned Slot)
{
    if (!FCaps.HasChangeHistory() || Slot >= ChangeHistory::SlotCount)
        return;
    const unsigned at = Slot * TZapisZmiany::Size;
    std::memcpy(FArea.data() + at, Record.Bytes.data(), TZapisZmiany::Size);
    FWriteRecord(at);
}

void TChangeHistory::AddHistoryRecord(int Kind)
{
    // Until this connection has read the controller's area the image holds
    // none of its records: a record added now would take a slot they use.
    if (!FAreaRead) {
        if (Kind >= 0 && Kind <= MaxHistoryKind)
            AddPendingKind(Kind);
        return;
    }
    if (!FCaps.HasChangeHistory())
        return;
    const auto writes = ChangeHistory::AddRecord(FArea.data(), Kind, QDate::currentDate(), PcId,
        [this] { return BuildFingerprint(); });
    for (const ChangeHistory::TSlotWrite& write : writes)
        WriteHistoryRecord(write.Record, write.Slot);
}

void TChangeHistory::TakeHistoryArea(const std::uint8_t* Area)
{
    std::memcpy(FArea.data(), Area, FArea.size());
    FAreaRead = true;
    BuildHistoryList();
    AddHistoryRecord(ChangeHistory::EnsureNotEmpty);
    const std::uint8_t pending = FPendingKinds;
    FPendingKinds = 0;
    for (int kind = 0; kind <= MaxHistoryKind; ++kind)
        if (pending & 1u << kind)
            AddHistoryRecord(kind);
}

void TChangeHistory::AddPendingKind(int Kind)
{
    FPendingKinds = static_cast<std::uint8_t>(FPendingKinds | 1u << Kind);
}

void TChangeHistory::BuildHistoryList()
{
    HistoryList.clear();
    if (FCaps.HasChangeHistory())
        HistoryList = ChangeHistory::BuildList(FArea.data());
}
