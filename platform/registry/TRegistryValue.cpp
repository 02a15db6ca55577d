/*
 * Encodes text as registry string bytes; the zero-filled buffer already holds the final NUL, so
 * "AB" takes 6 bytes.
 */
#include "platform/registry/TRegistryValue.h"

#include "platform/registry/RegistryTypes.h"

#include <QtEndian>

TRegistryValue TRegistryValue::FromString(const QString& Text)
{
    TRegistryValue value{ Registry::REG_SZ, QByteArray((Text.size() + 1) * 2, '\0') };
    for (qsizetype i = 0; i < Text.size(); ++i)
        qToLittleEndian<char16_t>(Text[i].unicode(), value.Data.data() + 2 * i);
    return value;
}
