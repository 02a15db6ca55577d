#include "mainwindow/TSavedGauges.h"

#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryStore.h"

#include <QtEndian>

std::map<QString, TGaugeDataReg> TSavedGauges::Read(const TRegKey& Root, const QString& ProgramKey)
{
    std::map<QString, TGaugeDataReg> records;
    if (!Root)
        return records;
    QString path = Root.Path.isEmpty() ? ProgramKey : Root.Path + u'\\' + ProgramKey;
    path += QStringLiteral("\\GaugeData");
    if (!Root.Root->KeyExists(path))
        return records;
    for (std::uint32_t index = 0;; ++index) {
        QString name;
        std::uint32_t type = 0;
        QByteArray data;
        if (Root.Root->EnumValue(path, index, &name, &type, &data) != Registry::ERROR_SUCCESS)
            break;
        if (type != Registry::REG_BINARY || data.size() < RecordSize)
            continue;
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
        auto field = [bytes](int Index) { return qFromLittleEndian<std::int32_t>(bytes + 4 * Index); };
        records[name] = { field(0), field(1), field(2), field(3), field(4), field(5) };
    }
    return records;
}
