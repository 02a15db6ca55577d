#pragma once
#include "platform/registry/TRegKey.h"

#include <QString>
#include <cstdint>
#include <map>

// The gauge windows saved at the last close: one binary value per window
// under the program key's "GaugeData", whose first 24 bytes are the record.
struct TGaugeDataReg {
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Bit 0: the window was visible.
    std::int32_t Flags = 0;
    std::int32_t ValueId = 0;

    bool operator==(const TGaugeDataReg&) const = default;
};

class TSavedGauges {
public:
    static constexpr int RecordSize = 24;
    // The records by value name, in ascending name order; values that are
    // not binary or shorter than a record are left out, a missing key gives
    // none.
    static std::map<QString, TGaugeDataReg> Read(const TRegKey& Root, const QString& ProgramKey);
};
