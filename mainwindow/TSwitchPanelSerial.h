#pragma once
#include <QString>

#include <array>
#include <cstdint>

// The switch panel's serial number as its page shows it: the 32 serial bytes
// of the panel's information block without the blanks and zeros around them,
// and on request followed by the date of the panel's firmware.
class TSwitchPanelSerial {
public:
    using TInfo = std::array<std::uint8_t, 55>;
    using TIdentity = std::array<std::uint8_t, 43>;

    static QString Text(const TInfo& Info);
    // "SERIAL (2024-05-09)": the firmware date from the panel's identity.
    static QString WithDate(const TInfo& Info, const TIdentity& Identity);
};
