/*
 * Picks the description and class GUID that stand for an enumerated port, with SystemDevice
 * deciding which source wins, and defines the order of ports by name.
 */
#include "link/TCommPortInfo.h"

#include "foundation/MyString.h"

namespace TCommEnumerator {

QString TCommPortInfo::GetDeviceDescription() const
{
    if (!BluetoothName.isEmpty())
        return BluetoothName;
    const QString& first = SystemDevice ? DeviceDesc : BusDeviceDesc;
    const QString& second = SystemDevice ? BusDeviceDesc : DeviceDesc;
    // A system device without DeviceDesc falls back to BusDeviceDesc; with both empty the result
    // is empty.
    return first.isEmpty() ? second : first;
}

QUuid TCommPortInfo::GetDeviceGuid() const
{
    return SystemDevice ? ClassGuid : ParentClassGuid;
}

bool TCommPortInfo::operator<(const TCommPortInfo& other) const
{
    return MyString::StringCompare(Name, other.Name, MyString::CompareDigitsAsNumbers) < 2;
}

} // namespace TCommEnumerator
