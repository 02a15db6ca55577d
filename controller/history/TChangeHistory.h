#pragma once

#include "controller/TRekordZmiana.h"
#include "controller/TZapisZmiany.h"
#include "platform/vcl/TPicture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>

class TFirmwareCapabilities;

// The controller's change history: records added for today and this PC,
// written to the controller record by record, and the list the history
// window shows. It works on the model's image of the history area.
class TChangeHistory {
public:
    // Writes the record at byte offset At of the area to the controller.
    using TRecordWriter = std::function<void(unsigned At)>;

    TChangeHistory(std::array<std::uint8_t, 512>& Area, const TFirmwareCapabilities& Capabilities,
        TRecordWriter WriteRecord);

    // The value the change-history records carry: 0 without a logo.
    std::uint8_t BuildFingerprint() const;
    // The product logo the main window loads; the fingerprint is drawn from it.
    TPicture& Logo() { return FLogo; }
    void WriteHistoryRecord(const TZapisZmiany& Record, unsigned Slot);
    void AddHistoryRecord(int Kind);
    void BuildHistoryList();
    // The controller's history area as read: the image, its list, the marker
    // record of an empty area, then the changes recorded before it came.
    void TakeHistoryArea(const std::uint8_t* Area);
    // A change of kind Kind made before this connection's area was read,
    // added once it is.
    void AddPendingKind(int Kind);
    // A new connection has not read the controller's area yet.
    void ForgetArea() { FAreaRead = false; }

    std::array<std::uint8_t, 16> PcId{};
    std::list<TRekordZmiana> HistoryList;

private:
    std::array<std::uint8_t, 512>& FArea;
    const TFirmwareCapabilities& FCaps;
    TRecordWriter FWriteRecord;
    TPicture FLogo;
    // Change kinds recorded before the area was read (bit k: kind k).
    std::uint8_t FPendingKinds = 0;
    bool FAreaRead = false;
};
