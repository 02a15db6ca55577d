#pragma once
#include <QByteArray>

#include <cstdint>

// One stored value: its registry type and its bytes exactly as written.
struct TRegistryValue {
    uint32_t Type = 0;
    QByteArray Data;

    bool operator==(const TRegistryValue&) const = default;
};
