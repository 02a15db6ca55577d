#pragma once
// A write the controller never confirmed, told by what it wrote: the bytes
// Offset..Offset+Count-1 of the controller's area Area, and the captions the
// user knows the change by. The OBD module's settings share the addresses of
// the settings block and are told as it.
#include <QStringList>

#include <cstdint>

struct TUnwrittenWrite {
    // The controller's areas the user edits.
    enum TArea : std::uint8_t {
        ObdMapsArea = 3,
        Bank2CorrectionArea = 4,
        VehicleArea = 7,
        SettingsArea = 8,
        CorrectionTablesArea = 9,
        Bank1CorrectionArea = 10,
        MultiplierArea = 11,
        PetrolMapArea = 12,
        GasMapArea = 13,
        // A device's block behind the controller: the switch panel's.
        DeviceArea = 255,
    };

    std::uint8_t Area = 0;
    std::uint32_t Offset = 0;
    std::uint32_t Count = 0;
    // Part of an archive upload, which is told as a whole by its parts.
    bool Archive = false;
    // What the user knows the change by; empty for an archive's part.
    QStringList Names;

    bool operator==(const TUnwrittenWrite&) const = default;
};
