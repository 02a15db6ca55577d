/*
 * Covers the conversions between port names, numbers and device paths, and then the listing of
 * real ports. The conversions need no devices. The listing tests depend on the machine, so they
 * check only what holds for whatever entries turn up, and the last one adds a pseudo-terminal
 * through the environment to have one known port.
 */
#include "link/TCommEnumerator.h"

#include "platform/devices/DeviceSetupClass.h"
#include "tests/support/PtyPair.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace TCommEnumerator;

TEST(TCommEnumerator, PortNumbersFromNames)
{
    // Com chooses the prefix, COM or LPT, and 0 means that the name holds no usable number. The
    // match is strict about case and trailing characters. 4294967296 is 2 to the power of 32, one
    // more than quint32 can hold, and must give 0 instead of a wrapped value.
    const struct {
        const char* Name;
        bool Com;
        quint32 Expected;
        // clang-format off
    } cases[] = {
        {"\\\\.\\COM12", true, 12}, {"COM1", true, 1},     {"COM1x", true, 0},        {"com3", true, 0},
        {"COM", true, 0},           {"COM+5", true, 0},    {"COM4294967296", true, 0}, {"LPT3", false, 3},
        {"LPT3", true, 0},          {"COM3", false, 0},    {"/dev/ttyUSB0", true, 0},  {"", true, 0},
        {"COM0", true, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CommPortId(QString::fromLatin1(c.Name), c.Com), c.Expected);
        // Starts at a value no row expects, so a failed conversion has to write the 0 itself.
        quint32 id = 99;
        EXPECT_EQ(CommPortId(QString::fromLatin1(c.Name), id, c.Com), c.Expected != 0);
        EXPECT_EQ(id, c.Expected);
    }
}

TEST(TCommEnumerator, PortNamesAndFilePaths)
{
    EXPECT_EQ(CommPortName(3, false), "LPT3");
    EXPECT_EQ(CommPortName(12, true), "COM12");
    EXPECT_EQ(CommPortName(QStringLiteral("\\\\.\\COM12")), "COM12");
    EXPECT_EQ(CommPortName(QStringLiteral("/dev/ttyUSB0")), "ttyUSB0");
    EXPECT_EQ(CommPortName(QStringLiteral("ttyS1")), "ttyS1");
    EXPECT_EQ(CommPortName(QStringLiteral("/dev/")), "");

    EXPECT_EQ(CommFileName(QStringLiteral("ttyUSB0")), "/dev/ttyUSB0");
    EXPECT_EQ(CommFileName(QStringLiteral("/dev/ttyUSB0")), "/dev/ttyUSB0");
    // The path is tidied as text: the double slash shrinks to one and "serial/.." cancels out.
    EXPECT_EQ(CommFileName(QStringLiteral("/dev//serial/../ttyS0")), "/dev/ttyS0");
    // An empty name stays empty instead of becoming the folder "/dev/".
    EXPECT_EQ(CommFileName(QString()), "");
    EXPECT_EQ(CommFileName(4, true), "/dev/COM4");
}

// The machine's own ports, read through udev: whatever it has, each entry is
// a complete serial-port entry and the list passed in is replaced.
TEST(TCommEnumerator, ListsThisMachinesPorts)
{
    std::list<TCommPortInfo> list{ TCommPortInfo(QStringLiteral("stale")) };
    GetPortList(list, true);
    for (const TCommPortInfo& info : list) {
        SCOPED_TRACE(info.Name.toStdString());
        EXPECT_TRUE(info.Name.startsWith("/dev/"));
        EXPECT_FALSE(info.Service.isEmpty());
        EXPECT_EQ(info.ClassName, "Ports");
        EXPECT_TRUE(info.ClassPath.endsWith("Ports"));
        EXPECT_FALSE(info.GetDeviceDescription().isEmpty());
        EXPECT_FALSE(info.GetDeviceGuid().isNull());
    }

    // The loop below may run zero times where no FTDI chip is plugged in; the test passes then as
    // well.
    list.assign(1, TCommPortInfo(QStringLiteral("stale")));
    GetFTDIPortList(list);
    for (const TCommPortInfo& info : list) {
        EXPECT_NE(info.Name, "stale");
        EXPECT_EQ(info.ClassName, "USB");
    }
}

// Device paths named in PELM_EXTRA_PORTS follow the system's ports as serial
// ports, once each; a path that does not exist is left out.
TEST(TCommEnumerator, ListsTheExtraPortsThatExist)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("ttyGONE"));
    // The value holds the terminal, an empty item, a missing path and the terminal again, so one
    // call covers all the cases to be left out.
    qputenv("PELM_EXTRA_PORTS", QFile::encodeName(pty.SlavePath() + "::" + missing + ':' + pty.SlavePath()));
    std::list<TCommPortInfo> list;
    GetPortList(list, true);
    // Removed before the first check, since a failing ASSERT leaves the function and the variable
    // would stay set for later tests.
    qunsetenv("PELM_EXTRA_PORTS");

    EXPECT_TRUE(
        std::none_of(list.begin(), list.end(), [&](const TCommPortInfo& info) { return info.Name == missing; }));
    // One match also guarantees that the list is not empty when back() is called below.
    ASSERT_EQ(std::count_if(list.begin(), list.end(),
                  [&](const TCommPortInfo& info) { return info.Name == pty.SlavePath(); }),
        1);
    const TCommPortInfo& extra = list.back();
    EXPECT_EQ(extra.Name, pty.SlavePath());
    EXPECT_EQ(extra.ClassName, "Ports");
    EXPECT_EQ(extra.GetDeviceDescription(), "Communications Port");
    EXPECT_EQ(extra.GetDeviceGuid(), DeviceSetupClass::GuidOf(DeviceSetupClass::Ports));
}
