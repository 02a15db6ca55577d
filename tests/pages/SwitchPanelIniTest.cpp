/*
 * Checks that a switch panel settings block survives being saved to an INI file and loaded back,
 * and how bad files are treated. One test compares the saved bytes exactly; others write hand-made
 * texts through the fixture, then look at the result code and the block. Loading fills the
 * caller's block in place, so tests preset it to tell loaded bytes from untouched ones.
 */
#include "pages/SwitchPanelIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SwitchPanelIniTest : public ::testing::Test {
protected:
    // Each call replaces the same look.ini, so a text must be loaded before the next is written.
    // The QFile closes as the function returns, which flushes the bytes before the caller opens
    // the name.
    QString Write(const QByteArray& Text)
    {
        const QString name = dir.filePath(QStringLiteral("look.ini"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Text);
        return name;
    }

    static QByteArray Levels(int Skip = -1)
    {
        QByteArray text;
        for (int level = 0; level < 5; ++level)
            if (level != Skip)
                text += "Level" + QByteArray::number(level) + "=000000 000000 000000 000000\r\n";
        return text;
    }

    QTemporaryDir dir;
};

TEST_F(SwitchPanelIniTest, SavedFileHasTheExactLinesAndLoadsBackToTheSameBytes)
{
    TUstawieniaCentralki block{};
    // The 66 colour bytes are five levels of 12 plus 6 for the button. They run from 0xA0 to 0xE1
    // without repeats, so a swapped or shifted byte shows in the text.
    for (unsigned i = 0; i < 66; ++i)
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    block[66] = 200;
    block[67] = 0x8B; // intro and bit 3 are not the file's
    block[100] = 42;
    const QString name = dir.filePath(QStringLiteral("a.ini"));
    ASSERT_FALSE(SaveSwitchPanelIni(name, block).has_value());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
        "Device=RevOzoruz (4)\r\nVersion=1\r\n"
        "Level0=a0a1a2 a3a4a5 a6a7a8 a9aaab\r\n"
        "Level1=acadae afb0b1 b2b3b4 b5b6b7\r\n"
        "Level2=b8b9ba bbbcbd bebfc0 c1c2c3\r\n"
        "Level3=c4c5c6 c7c8c9 cacbcc cdcecf\r\n"
        "Level4=d0d1d2 d3d4d5 d6d7d8 d9dadb\r\n"
        "Button=dcddde dfe0e1\r\nSensor=200\r\nLoudness=3\r\n");

    TUstawieniaCentralki loaded{};
    // Loudness is the low three bits of byte 67: 0x8B is saved as 3, and loading 3 over 0xF0 gives
    // 0xF3, the upper bits staying the caller's.
    loaded[67] = 0xF0;
    ASSERT_EQ(LoadSwitchPanelIni(name, loaded), TSwitchPanelIniResult::Loaded);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 67, loaded.begin()));
    EXPECT_EQ(loaded[67], 0xF3);
    EXPECT_EQ(loaded[100], 0);
}

TEST_F(SwitchPanelIniTest, ColourTokensFollowTheFileRules)
{
    const struct {
        const char* Line;
        bool Complete;
        // -1 marks a byte that must keep the 0x77 fill. A bad token ends the line: after clNoSuch
        // even the valid ff0000 is not applied, but the two colours before it are. Short f80
        // doubles its digits, so green is 0x88, 136.
        std::array<int, 4> Red, Green;
    } cases[] = {
        { "Level2=#0F0 00FF00 clLime ff0000", true, { 0, 0, 0, 255 }, { 255, 255, 255, 0 } },
        { "Level2=#0F0 00FF00 clNoSuch ff0000", false, { 0, 0, -1, -1 }, { 255, 255, -1, -1 } },
        { "Level2=f80 $0000FF  00ff00 00ff00", false, { 255, 255, -1, -1 }, { 136, 0, -1, -1 } },
        { "Level2=#ABCDEF 1 2 3", true, { 0xAB, 1, 2, 3 }, { 0xCD, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        TUstawieniaCentralki block;
        block.fill(0x77);
        const QString name = Write(
            "Device=RevOzoruz (4)\r\nVersion=1\r\n" + Levels(2) + QByteArray(c.Line) + "\r\nButton=000000 000000\r\n");
        const TSwitchPanelIniResult expected
            = c.Complete ? TSwitchPanelIniResult::Loaded : TSwitchPanelIniResult::Damaged;
        EXPECT_EQ(LoadSwitchPanelIni(name, block), expected) << c.Line;
        for (int led = 0; led < 4; ++led) {
            // Level 2 starts at 2 * 12 = 24 with three bytes per LED, so LED 3 has its red at 33
            // and its green at 34.
            EXPECT_EQ(block[24 + led * 3], c.Red[led] < 0 ? 0x77 : c.Red[led]) << c.Line << " LED " << led;
            EXPECT_EQ(block[25 + led * 3], c.Green[led] < 0 ? 0x77 : c.Green[led]) << c.Line << " LED " << led;
        }
    }
}

TEST_F(SwitchPanelIniTest, FileChecksDecideWhetherItLoads)
{
    const QByteArray head = "Device=RevOzoruz (4)\r\nVersion=1\r\n";
    const QByteArray button = "Button=000000 000000\r\n";
    // Six well-formed colour lines suffice, whichever they are: Level0 six times loads without a
    // Button line. The device name is matched by case, and a bad Version after a good one does no
    // harm.
    const struct {
        QByteArray Text;
        TSwitchPanelIniResult Result;
    } cases[] = {
        { head + Levels() + button, TSwitchPanelIniResult::Loaded },
        { "Device=revozoruz (4)\r\nVersion=1\r\n" + Levels() + button, TSwitchPanelIniResult::Damaged },
        { "Device=RevOzoruz (4)\r\nVersion=2\r\n" + Levels() + button, TSwitchPanelIniResult::Damaged },
        { head + Levels(), TSwitchPanelIniResult::Damaged },
        { head + QByteArray("Level0=ff0000 000000 000000 000000\n").repeated(6), TSwitchPanelIniResult::Loaded },
        { QByteArray("\x01\x02garbage\xff\r\n=\r\n==\r\n"), TSwitchPanelIniResult::Damaged },
        { head + "Version=x\r\n" + Levels() + button + "Level9=000000\r\nLevel=1\r\n", TSwitchPanelIniResult::Loaded },
    };
    for (const auto& c : cases) {
        TUstawieniaCentralki block{};
        EXPECT_EQ(LoadSwitchPanelIni(Write(c.Text), block), c.Result) << c.Text.toStdString();
    }
    TUstawieniaCentralki block{};
    EXPECT_EQ(LoadSwitchPanelIni(dir.filePath(QStringLiteral("none.ini")), block), TSwitchPanelIniResult::Missing);
    EXPECT_EQ(LoadSwitchPanelIni(dir.path(), block), TSwitchPanelIniResult::Missing);
}

TEST_F(SwitchPanelIniTest, SensorAndLoudnessOutOfRangeAreIgnored)
{
    TUstawieniaCentralki block{};
    block[66] = 10;
    block[67] = 0x82;
    const QByteArray head = "Device=RevOzoruz (4)\r\nVersion=1\r\n";
    // The colour lines are absent here, yet a value in range is still taken from such a file.
    LoadSwitchPanelIni(Write(head + "Sensor=200\r\nLoudness=9\r\n"), block);
    EXPECT_EQ(block[66], 200);
    EXPECT_EQ(block[67], 0x82);
    LoadSwitchPanelIni(Write(head + "Sensor=256\r\nLoudness=4\r\n"), block);
    EXPECT_EQ(block[66], 200);
    EXPECT_EQ(block[67], 0x84);
}

TEST_F(SwitchPanelIniTest, SaveToAFolderThatCannotBeWrittenFails)
{
    EXPECT_TRUE(
        SaveSwitchPanelIni(dir.filePath(QStringLiteral("no/such/folder/a.ini")), TUstawieniaCentralki{}).has_value());
}

} // namespace
