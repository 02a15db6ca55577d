/*
 * Checks the rules TCommPortInfo applies to its own fields: which text describes a port, which
 * GUID stands for the device, and how ports sort. The fields are filled in by hand, so the results
 * do not depend on the ports of the machine that runs the tests.
 */
#include "link/TCommPortInfo.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <list>

using TCommEnumerator::TCommPortInfo;

// The Bluetooth name wins for both kinds of device. Without it a system device takes DeviceDesc
// first and other devices BusDeviceDesc first; an empty first choice falls back to the other text,
// so "driver" with an empty bus text still gives "driver".
TEST(TCommPortInfo, DescriptionPrefersTheBluetoothNameThenByKindOfDevice)
{
    const struct {
        const char* BluetoothName;
        bool SystemDevice;
        const char* DeviceDesc;
        const char* BusDeviceDesc;
        const char* Expected;
        // clang-format off
    } cases[] = {
        {"Phone", true, "driver", "bus", "Phone"},
        {"Phone", false, "driver", "bus", "Phone"},
        {"", true, "driver", "bus", "driver"},
        {"", true, "", "bus", "bus"},
        {"", false, "driver", "bus", "bus"},
        {"", false, "driver", "", "driver"},
        {"", false, "", "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        TCommPortInfo info;
        info.BluetoothName = c.BluetoothName;
        info.SystemDevice = c.SystemDevice;
        info.DeviceDesc = c.DeviceDesc;
        info.BusDeviceDesc = c.BusDeviceDesc;
        EXPECT_EQ(info.GetDeviceDescription(), c.Expected) << c.BluetoothName << c.SystemDevice << c.DeviceDesc;
    }
}

TEST(TCommPortInfo, DefaultsAndIconClass)
{
    const TCommPortInfo empty;
    EXPECT_TRUE(empty.Name.isEmpty());
    EXPECT_TRUE(empty.ClassGuid.isNull());
    EXPECT_TRUE(empty.ParentClassGuid.isNull());
    EXPECT_FALSE(empty.SystemDevice);
    EXPECT_EQ(empty.BluetoothAddress, 0u);
    EXPECT_EQ(empty.PortKind, 0);
    EXPECT_EQ(TCommPortInfo(QStringLiteral("/dev/ttyS0")).Name, "/dev/ttyS0");

    TCommPortInfo info;
    info.ClassGuid = QUuid::createUuid();
    info.ParentClassGuid = QUuid::createUuid();
    // The two GUIDs are created separately and differ, so equality shows which field was chosen.
    EXPECT_EQ(info.GetDeviceGuid(), info.ParentClassGuid);
    info.SystemDevice = true;
    EXPECT_EQ(info.GetDeviceGuid(), info.ClassGuid);
}

TEST(TCommPortInfo, SortsByNameWithNumbersByValue)
{
    std::list<TCommPortInfo> list;
    for (const char* name : { "COM10", "/dev/ttyUSB0", "COM2", "/dev/ttyS10", "COM1", "/dev/ttyS2" })
        list.emplace_back(QString::fromLatin1(name));
    list.sort();
    QStringList names;
    for (const TCommPortInfo& info : list)
        names << info.Name;
    // Compared as plain text, "COM10" would come before "COM2".
    EXPECT_EQ(names, QStringList({ "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "COM1", "COM2", "COM10" }));
    // std::list::sort needs a strict order, in which equal names are not less than each other.
    EXPECT_FALSE(TCommPortInfo(QStringLiteral("COM2")) < TCommPortInfo(QStringLiteral("COM2")));
}
