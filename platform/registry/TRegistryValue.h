#pragma once
#include "platform/registry/RegistryTypes.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

// One stored value: its registry type and its bytes exactly as written.
struct TRegistryValue {
    uint32_t Type = 0;
    QByteArray Data;

    // A REG_SZ value: the text in UTF-16LE with its terminating NUL.
    static TRegistryValue FromString(const QString& Text)
    {
        TRegistryValue value{ Registry::REG_SZ, QByteArray((Text.size() + 1) * 2, '\0') };
        qToLittleEndian<char16_t>(Text.utf16(), Text.size(), value.Data.data());
        return value;
    }

    bool operator==(const TRegistryValue&) const = default;
};
