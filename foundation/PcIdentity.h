#pragma once
#include <QByteArray>
#include <QString>

// The identifier of this computer that the controller's change history
// records: derived from the system's machine id by a keyed hash, so that the
// machine id itself never leaves the computer, and the same on every start.
namespace PcIdentity {

// The identifier in GUID text form; empty for an empty machine id.
QString FromMachineId(const QByteArray& MachineId);
// The machine id of this system (/etc/machine-id), empty when unreadable.
QByteArray ReadMachineId(const QString& Path = QStringLiteral("/etc/machine-id"));

} // namespace PcIdentity
