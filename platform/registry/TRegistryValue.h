#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>

// One stored value: its registry type and its bytes exactly as written.
struct TRegistryValue {
    uint32_t Type = 0;
    QByteArray Data;

    // A REG_SZ value: the text in UTF-16LE with its terminating NUL.
    static TRegistryValue FromString(const QString& Text);

    bool operator==(const TRegistryValue&) const = default;
};
