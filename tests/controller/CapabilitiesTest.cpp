// The capability predicates as tables over hardware numbers, hardware codes
// and firmware build stamps.
#include "tests/controller/ModelFixture.h"

#include <array>

namespace {

using Block = TIdentyfikacjaSterownika;

// The predicates read the active block at each call, so a test can change single bytes and ask
// again without identifying a controller or running an update.
class Capabilities : public ModelFixture {
protected:
    // The active block: hardware number, stamp (year, month, day; the three
    // further bytes are left 0), hardware code and hardware-kind code.
    void Firmware(uint8_t hardware, std::array<uint8_t, 3> date, uint8_t code = 3, uint8_t kind = 0)
    {
        Model.ActiveBlock[Block::HardwareNumber] = hardware;
        std::copy(date.begin(), date.end(), Model.ActiveBlock.Data() + Block::BuildStamp);
        Model.ActiveBlock[Block::Version] = code;
        Model.ActiveBlock[Block::HardwareKind] = kind;
    }
};

// The stamp has all six bytes here, unlike the three-byte dates elsewhere, because the last row
// needs a byte set after the day.
struct VersionCase {
    uint8_t hardware;
    std::array<uint8_t, 6> stamp;
    bool expected;
};

// Lower hardware fails whatever the date, even unstamped, and hardware 200 passes. On equal
// hardware, year, month and day decide in that order: 2014-02-28 fails although 28 is more than
// 14. In the last row one byte set at the end makes the stamp a real one with year 0, which is
// older than 2014.
TEST(VersionRule, HardwareFirstThenDateAndUnstampedCountsAsNewest)
{
    // Against hardware 54 and 2014-03-14.
    // clang-format off
    const VersionCase cases[] = {
        { 54, { 14, 3, 14 }, true },
        { 54, { 14, 3, 13 }, false },
        { 54, { 14, 2, 28 }, false },
        { 54, { 13, 12, 31 }, false },
        { 54, { 15, 1, 1 }, true },
        { 54, { 14, 4, 1 }, true },
        { 53, { 30, 1, 1 }, false },
        { 53, { 0, 0, 0 }, false },
        { 54, { 0, 0, 0 }, true },
        { 200, { 0, 0, 0 }, true },
        // Only a stamp of six zero bytes is unstamped.
        { 54, { 0, 0, 0, 0, 0, 1 }, false },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(TFirmwareCapabilities::VersionAtLeast(c.hardware, c.stamp.data(), 54, 14, 3, 14), c.expected)
            << int(c.hardware) << " " << int(c.stamp[0]) << "-" << int(c.stamp[1]) << "-" << int(c.stamp[2]);
}

TEST_F(Capabilities, ControllerPredicatesFollowTheActiveBlock)
{
    // The rows sit at the edges of each rule: the forced switch passes on 2014-03-14 and fails a
    // day earlier. An unstamped block counts as newest for the forced switch and the refuel log,
    // but not for HasFirmwareFrom20101006, which is false for it even on hardware 99. That
    // predicate passes on hardware 0 with the right date, so the two kinds of rule must not be
    // merged.
    struct Case {
        const char* name;
        bool (TFirmwareCapabilities::*predicate)() const;
        uint8_t hardware;
        std::array<uint8_t, 3> date;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        { "forced switch", &TFirmwareCapabilities::SupportsForcedFuelSwitch, 54, { 14, 3, 14 }, true },
        { "forced switch", &TFirmwareCapabilities::SupportsForcedFuelSwitch, 54, { 14, 3, 13 }, false },
        { "forced switch", &TFirmwareCapabilities::SupportsForcedFuelSwitch, 53, { 24, 1, 1 }, false },
        { "forced switch", &TFirmwareCapabilities::SupportsForcedFuelSwitch, 54, { 0, 0, 0 }, true },
        { "refuel log", &TFirmwareCapabilities::SupportsRefuelLog, 0, { 0, 0, 0 }, true },
        { "refuel log", &TFirmwareCapabilities::SupportsRefuelLog, 0, { 10, 10, 28 }, false },
        { "tightness", &TFirmwareCapabilities::SupportsTightnessTest, 11, { 11, 7, 6 }, true },
        { "tightness", &TFirmwareCapabilities::SupportsTightnessTest, 10, { 11, 7, 6 }, false },
        { "switch test", &TFirmwareCapabilities::SupportsSwitchTestCommand, 54, { 14, 5, 4 }, false },
        { "rpm bank 1", &TFirmwareCapabilities::HasFirmwareFrom20101006, 0, { 10, 10, 6 }, true },
        { "rpm bank 1", &TFirmwareCapabilities::HasFirmwareFrom20101006, 99, { 0, 0, 0 }, false },
        { "rpm bank 2", &TFirmwareCapabilities::HasFirmwareFrom20110520, 0, { 11, 5, 19 }, false },
    };
    // clang-format on
    for (const auto& c : cases) {
        Firmware(c.hardware, c.date);
        // The parentheses around the member access are needed, since the call would otherwise bind
        // before the member pointer is applied.
        EXPECT_EQ((Model.Capabilities().*c.predicate)(), c.expected)
            << c.name << " hw " << int(c.hardware) << " " << int(c.date[0]) << "-" << int(c.date[1]) << "-"
            << int(c.date[2]);
    }
}

TEST_F(Capabilities, FirmwareWindowExcludesNewKind19And20Builds)
{
    // The window opens on hardware 60 at 2015-10-08, a day after the row that fails. Kinds 19 and
    // 20 also have an upper end: 2022-04-28 is still inside and 2022-04-29 is not, while kind 21
    // passes on that day. An unstamped kind 19 counts as newest and so falls outside too.
    struct Case {
        uint8_t kind, hardware;
        std::array<uint8_t, 3> date;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        { 20, 99, { 22, 4, 29 }, false },
        { 21, 99, { 22, 4, 29 }, true },
        { 19, 99, { 22, 4, 28 }, true },
        { 19, 60, { 15, 10, 7 }, false },
        { 3, 60, { 15, 10, 8 }, true },
        { 19, 99, { 0, 0, 0 }, false },
    };
    // clang-format on
    for (const auto& c : cases) {
        Firmware(c.hardware, c.date, 3, c.kind);
        EXPECT_EQ(Model.Capabilities().InFirmwareWindow(), c.expected) << int(c.kind) << " " << int(c.hardware);
    }
    // A firmware image's record is judged the same way.
    std::array<uint8_t, 12> record{};
    // In a record the kind is at byte 2, the hardware at 5 and the date from 6. The values repeat
    // the first two rows above, so only the kind changes the answer.
    record[2] = 20;
    record[5] = 99;
    record[6] = 22, record[7] = 4, record[8] = 29;
    EXPECT_FALSE(TFirmwareCapabilities::IdentityInFirmwareWindow(record.data()));
    record[2] = 21;
    EXPECT_TRUE(TFirmwareCapabilities::IdentityInFirmwareWindow(record.data()));
}

TEST_F(Capabilities, ErrorDeletionDependsOnTheObdAccess)
{
    Firmware(75, { 22, 5, 9 });
    // In mode 1 the answer hangs on this bit of the active block: with the same firmware, clearing
    // it takes the support away.
    Model.ActiveBlock[Block::Variant] = 0x02;
    Model.Obd().SetMode(1);
    EXPECT_TRUE(Model.Capabilities().SupportsErrorDeletionPeriod());
    Model.ActiveBlock[Block::Variant] = 0;
    EXPECT_FALSE(Model.Capabilities().SupportsErrorDeletionPeriod());

    // In mode 2 the OBD module's own identity is judged. Its bytes 54 to 56 are year, month and
    // day, and moving 2020-07-29 back by one day is enough to lose instant deletion.
    Model.Obd().SetMode(2);
    Model.Obd().Module().Identity[52] = 16;
    Model.Obd().Module().Identity[54] = 20, Model.Obd().Module().Identity[55] = 7,
    Model.Obd().Module().Identity[56] = 29;
    EXPECT_TRUE(Model.Capabilities().SupportsInstantErrorDeletion());
    Model.Obd().Module().Identity[56] = 28;
    EXPECT_FALSE(Model.Capabilities().SupportsInstantErrorDeletion());
    Model.Obd().SetMode(0);
    EXPECT_FALSE(Model.Capabilities().SupportsErrorDeletionPeriod());
}

TEST_F(Capabilities, DigitalPanelNeedsItsSwitchTypeInRange)
{
    Identify(Identification());
    // Written after Identify so that this hardware and date are the ones in the active block.
    Firmware(67, { 18, 3, 12 });
    // Each address has four bytes in Limits, so the entry of setting 112 starts at 448: default,
    // flags, minimum, maximum.
    auto limits = [&](uint8_t deflt, uint8_t flags, uint8_t minimum, uint8_t maximum) {
        uint8_t* entry = Model.Limits.data() + 112 * 4;
        entry[0] = deflt, entry[1] = flags, entry[2] = minimum, entry[3] = maximum;
    };
    // The stored value 3 lies within 0 to 4 and is a digital type. Below, 2 is in range but
    // classic, and a maximum of 2 puts 3 out of range.
    limits(3, 1, 0, 4);
    Model.Settings[112] = 3;
    EXPECT_TRUE(Model.Switch().HasDigitalPanel());
    Model.Settings[112] = 2;
    EXPECT_FALSE(Model.Switch().HasDigitalPanel()) << "a classic switch";
    EXPECT_TRUE(Model.Switch().IsClassicSwitchType());
    limits(3, 1, 0, 2);
    Model.Settings[112] = 3;
    EXPECT_FALSE(Model.Switch().HasDigitalPanel()) << "outside the allowed range";
    // With flags 0 the stored 3 is ignored and the default 4 decides, although the range 0 to 0
    // would exclude both.
    limits(4, 0, 0, 0);
    EXPECT_TRUE(Model.Switch().HasDigitalPanel()) << "fixed by the controller: its default counts";
    // One day before the date used above, with the limits unchanged, so the date alone turns the
    // answer.
    Firmware(67, { 18, 3, 11 });
    EXPECT_FALSE(Model.Switch().HasDigitalPanel()) << "the firmware is too old";
}

TEST_F(Capabilities, SwitchPanelIsOnlineOnlyAfterAnAnswer)
{
    // Nothing is set up here: a fresh model is not online, and it reports reply loss even though
    // no reply ever came that could be lost.
    EXPECT_FALSE(Model.Switch().IsSwitchPanelOnline()) << "never answered";
    EXPECT_TRUE(Model.Switch().HasSwitchPanelReplyLoss());
}

TEST_F(Capabilities, LambdaSensorOptionsFollowTheInputs)
{
    Model.ActiveBlock[Block::AnalogInputs] = 3;
    Model.ActiveBlock[Block::TypeLetter] = 2;
    Model.ActiveBlock[Block::Version] = 3;
    // The filter is tried only with this input allowed; otherwise the lists below would say
    // nothing about these inputs.
    ASSERT_TRUE(Model.Capabilities().Lambda1InputAllowed());
    std::vector<int> hidden, kept;
    for (int option = 0; option <= 9; ++option) {
        int value = option;
        // The second argument is changed in place: -1 hides the option, otherwise the value stays.
        // Options run from 0 to 9, so -1 cannot be mistaken for one.
        Model.FilterSetting20Option(option, value);
        (value == -1 ? hidden : kept).push_back(option);
        int unchanged = option;
        // Under the same inputs the filter of setting 15 must leave all ten options as they are.
        Model.FilterSetting15Option(option, unchanged);
        EXPECT_EQ(unchanged, option);
    }
    // Together the lists name each of the ten options once, so an option newly hidden or newly
    // kept fails both checks.
    EXPECT_EQ(hidden, (std::vector<int>{ 1, 3, 7 }));
    EXPECT_EQ(kept, (std::vector<int>{ 0, 2, 4, 5, 6, 8, 9 }));
}

} // namespace
