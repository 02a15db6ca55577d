#include "link/TCommEnumerator.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace TCommEnumerator;

TEST(TCommEnumerator, PortNumbersFromNames)
{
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
    EXPECT_EQ(CommFileName(QStringLiteral("/dev//serial/../ttyS0")), "/dev/ttyS0");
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

    list.assign(1, TCommPortInfo(QStringLiteral("stale")));
    GetFTDIPortList(list);
    for (const TCommPortInfo& info : list) {
        EXPECT_NE(info.Name, "stale");
        EXPECT_EQ(info.ClassName, "USB");
    }
}
