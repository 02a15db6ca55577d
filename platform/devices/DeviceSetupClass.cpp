/*
 * Looks up device-setup classes in one small table, from name to GUID and back, with a linear
 * search in each direction.
 */
#include "platform/devices/DeviceSetupClass.h"

namespace DeviceSetupClass {

const QList<TSetupClass>& All()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QList<TSetupClass> classes{
        { Ports, QUuid(0x4D36E978, 0xE325, 0x11CE, 0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18) },
        { Usb, QUuid(0x36FC9E60, 0xC465, 0x11CF, 0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00) },
        { System, QUuid(0x4D36E97D, 0xE325, 0x11CE, 0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18) },
        { Net, QUuid(0x4D36E972, 0xE325, 0x11CE, 0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18) },
        { Bluetooth, QUuid(0xE0CBF06C, 0xCD8B, 0x4647, 0xBB, 0x8A, 0x26, 0x3B, 0x43, 0xF0, 0xF9, 0x74) },
    };
    return classes;
}

QUuid GuidOf(const QString& Name)
{
    // "usb" finds the entry "USB"; NameOf returns the table's spelling.
    for (const TSetupClass& setupClass : All())
        if (setupClass.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return setupClass.Guid;
    return {};
}

QString NameOf(const QUuid& Guid)
{
    for (const TSetupClass& setupClass : All())
        if (setupClass.Guid == Guid)
            return setupClass.Name;
    return {};
}

} // namespace DeviceSetupClass
