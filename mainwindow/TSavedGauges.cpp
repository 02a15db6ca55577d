/*
 * Turns the binary values under the program's gauge key into a map of window records, and gives an
 * empty map when the root or the key is absent.
 */
#include "mainwindow/TSavedGauges.h"

#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryHive.h"
#include "platform/registry/TRegistryStore.h"

#include <QtEndian>

std::map<QString, TGaugeDataReg> TSavedGauges::Read(const TRegKey& Root, const QString& ProgramKey)
{
    std::map<QString, TGaugeDataReg> records;
    if (!Root)
        return records;
    QString path = Root.Path.isEmpty() ? ProgramKey : Root.Path + u'\\' + ProgramKey;
    path += QStringLiteral("\\GaugeData");
    const TRegistryHive::TKey* key = Root.Root->Hive().Key(path);
    if (!key)
        return records;
    for (const auto& [folded, value] : key->Values) {
        const QByteArray& data = value.Value.Data;
        if (value.Value.Type != Registry::REG_BINARY || data.size() < RecordSize)
            continue;
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
        // The record is six little-endian 32-bit integers in the order of the struct's members, so
        // field(4), the flags, starts at byte 16. Bytes beyond the 24th are ignored.
        auto field = [bytes](int Index) { return qFromLittleEndian<std::int32_t>(bytes + 4 * Index); };
        records[value.Name] = { field(0), field(1), field(2), field(3), field(4), field(5) };
    }
    return records;
}
