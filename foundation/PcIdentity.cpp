#include "foundation/PcIdentity.h"

#include "foundation/GuidText.h"

#include <QFile>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace PcIdentity {

namespace {

// The key that makes the identifier this program's own.
constexpr char Key[] = "PELM-VUSK change-history computer";
// A machine id is 32 hexadecimal digits and a line end.
constexpr qint64 MachineIdLimit = 64;

} // namespace

QString FromMachineId(const QByteArray& MachineId)
{
    const QByteArray id = MachineId.trimmed();
    if (id.isEmpty())
        return QString();
    const QByteArray hash = QMessageAuthenticationCode::hash(id, QByteArrayLiteral(Key), QCryptographicHash::Sha256);
    GuidText::TBytes bytes{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(hash.constData()), bytes.size(), bytes.begin());
    return GuidText::ToText(bytes);
}

QByteArray ReadMachineId(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(MachineIdLimit);
}

} // namespace PcIdentity
