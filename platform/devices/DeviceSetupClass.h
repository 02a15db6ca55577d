#pragma once
#include <QList>
#include <QString>
#include <QUuid>

// The device-setup classes the program tells apart, by name and by the class
// GUID the port menu keys its icons with. Names compare without letter case.
namespace DeviceSetupClass {

struct TSetupClass {
    QString Name;
    QUuid Guid;
};

// Every known class, in a fixed order.
const QList<TSetupClass>& All();
// The GUID of a class name; a null GUID for an unknown name.
QUuid GuidOf(const QString& Name);
// The name of a class GUID; empty for an unknown GUID.
QString NameOf(const QUuid& Guid);

inline const QString Ports = QStringLiteral("Ports");
inline const QString Usb = QStringLiteral("USB");
inline const QString System = QStringLiteral("System");
inline const QString Net = QStringLiteral("Net");
inline const QString Bluetooth = QStringLiteral("Bluetooth");

} // namespace DeviceSetupClass
