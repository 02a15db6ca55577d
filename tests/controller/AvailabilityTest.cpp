// Which settings and live values the model offers for the controller it
// knows, and the error lists and identity texts of the active block.
#include "tests/controller/ModelOnQuietLine.h"

#include <array>

namespace {

using Block = TIdentyfikacjaSterownika;

// The tests write straight into the model's tables, its settings and its active block, then call
// an update method and read the result. Such a write shows in Visible and Enabled only after the
// update, so each change needs a call of its own.
class Availability : public ModelFixture {
protected:
    // Every setting address used (flags 1), the given limits page count.
    void Known(uint8_t pages)
    {
        // Identify comes first, so that the flags and the page count written below stand over
        // whatever it leaves in them.
        Identify(Identification(32, pages));
        for (auto& setting : Model.Nastawy)
            setting.Flags = 1;
        Model.ActiveBlock[Block::LimitPages] = pages;
    }
};

TEST_F(Availability, LimitsPageCountBoundsTheUsableAddresses)
{
    // Two pages end at address 127, while three already reach 255 and a fourth adds nothing. Both
    // sides of the border are checked where there is one: for two pages 127 is usable and 128 is
    // neither visible nor enabled.
    struct Case {
        uint8_t pages;
        int lastUsable;
    };
    for (const Case c : { Case{ 2, 127 }, Case{ 3, 255 }, Case{ 4, 255 } }) {
        Known(c.pages);
        Model.UpdateSettingsAvailability();
        EXPECT_TRUE(Model.Nastawy[c.lastUsable].Visible) << int(c.pages);
        EXPECT_TRUE(Model.Nastawy[c.lastUsable].Enabled) << int(c.pages);
        // Address 255 is the last that fits in one byte. Entries above it exist, such as 276 and
        // 277 below, but they are not bounded by the page count.
        if (c.lastUsable < 255) {
            EXPECT_FALSE(Model.Nastawy[c.lastUsable + 1].Visible) << int(c.pages);
            EXPECT_FALSE(Model.Nastawy[c.lastUsable + 1].Enabled) << int(c.pages);
        }
    }
    EXPECT_TRUE(Recorder.Has(ceSettingsAvailability));
}

TEST_F(Availability, FirmwareDatesGateSettings)
{
    // The date is year, month, day. Address 47 needs hardware 31 and 2011-11-25: a day earlier
    // fails, hardware 30 fails even with a 2020 date, and a zero date passes. For 57, 2013-01-31
    // fails although its day is the larger, since the month is compared first. Address 248 depends
    // on the hardware code too: on the same date 20 passes and 22 does not. For 247 and 251 the
    // rows differ by hardware, 83 against 82.
    struct Case {
        int address;
        uint8_t hardware, code;
        std::array<uint8_t, 3> date;
        bool visible;
    };
    // clang-format off
    const Case cases[] = {
        { 47, 31, 3, { 11, 11, 25 }, true },
        { 47, 31, 3, { 11, 11, 24 }, false },
        { 47, 30, 3, { 20, 1, 1 }, false },
        { 47, 31, 3, { 0, 0, 0 }, true },
        { 57, 39, 3, { 13, 2, 1 }, true },
        { 57, 39, 3, { 13, 1, 31 }, false },
        { 248, 83, 20, { 15, 10, 20 }, true },
        { 248, 83, 20, { 15, 10, 19 }, false },
        { 248, 83, 22, { 15, 10, 20 }, false },
        { 251, 82, 19, { 0, 0, 0 }, false },
        { 251, 83, 19, { 0, 0, 0 }, true },
        { 247, 83, 20, { 1, 1, 1 }, true },
        { 247, 82, 20, { 30, 1, 1 }, false },
    };
    // clang-format on
    for (const auto& c : cases) {
        // The base state is set again for each row before the row's own hardware, code and date
        // overwrite it. The order matters, as Known identifies the controller anew.
        Known(3);
        Model.ActiveBlock[Block::HardwareNumber] = c.hardware;
        Model.ActiveBlock[Block::Version] = c.code;
        std::copy(c.date.begin(), c.date.end(), Model.ActiveBlock.Data() + Block::BuildStamp);
        Model.UpdateSettingsAvailability();
        EXPECT_EQ(Model.Nastawy[c.address].Visible, c.visible)
            << c.address << " hw " << int(c.hardware) << " code " << int(c.code) << " " << int(c.date[0]) << "-"
            << int(c.date[1]) << "-" << int(c.date[2]);
    }
}

TEST_F(Availability, ArchiveModeShowsUsedAddressesButEnablesNone)
{
    // The strict rule is that no address of the 256 may be enabled. The visible ones are only
    // counted against a loose bound, because single addresses can stay hidden in an archive, as
    // 196 and 197 do in the last test here.
    Known(3);
    Model.SetArchiveMode(true);
    Model.Settings[30] = 2;
    Model.Settings[63] = 1;
    Model.Settings[184] = 2;
    Model.UpdateSettingsAvailability();
    int visible = 0;
    for (int h = 0; h < 256; ++h) {
        visible += Model.Nastawy[h].Visible;
        EXPECT_FALSE(Model.Nastawy[h].Enabled) << h;
    }
    EXPECT_GT(visible, 200);
}

TEST_F(Availability, BitSettingsFollowTheAllowedBitsOfTheirByte)
{
    Known(3);
    for (uint8_t maximum : { 0x01, 0x02, 0x04, 0x07 }) {
        // Entries 276 and 277 stand for bits 0 and 1 of the byte at address 31, and that byte's
        // Maximum serves as the mask of allowed bits. So 0x04 hides both, 0x02 shows only 277 and
        // 0x07 shows both.
        Model.Nastawy[31].Maximum = maximum;
        Model.UpdateSettingsAvailability();
        EXPECT_EQ(Model.Nastawy[276].Visible, (maximum & 1) != 0) << int(maximum);
        EXPECT_EQ(Model.Nastawy[277].Visible, (maximum & 2) != 0) << int(maximum);
    }
}

TEST_F(Availability, CylinderSettingsFollowOutputsAndCylinders)
{
    Known(3);
    // Addresses from 96 hold one setting per output, counted from 0. The outputs decide Visible
    // and the cylinders in setting 1 decide Enabled: with 4 and 3, 96+2 is usable, 96+3 is shown
    // but locked, and 96+4 is hidden.
    Model.ActiveBlock[Block::InjectorOutputs] = 4;
    Model.Settings[1] = 3;
    Model.Settings[118] = 0;
    Model.UpdateSettingsAvailability();
    EXPECT_TRUE(Model.Nastawy[96 + 2].Enabled);
    EXPECT_FALSE(Model.Nastawy[96 + 3].Enabled) << "no fourth cylinder";
    EXPECT_TRUE(Model.Nastawy[96 + 3].Visible);
    EXPECT_FALSE(Model.Nastawy[96 + 4].Visible) << "no fifth output";
    EXPECT_FALSE(Model.Nastawy[104].Visible) << "needs feature bit 1";
    Model.Settings[118] = 0x02;
    Model.UpdateSettingsAvailability();
    EXPECT_TRUE(Model.Nastawy[104].Visible);
}

TEST_F(Availability, LiveValuesFollowOutputsAndInputs)
{
    Identify(Identification());
    Model.ActiveBlock[Block::InjectorOutputs] = 4;
    Model.ActiveBlock[Block::AnalogInputs] = 2;
    Model.UpdateLiveValueVisibility();
    // Four outputs show the eight values 13 to 20 and hide 21 to 28.
    for (int n = 13; n <= 28; ++n)
        EXPECT_EQ(Model.LiveValues[n].Visible, n <= 20) << n;
    EXPECT_TRUE(Model.LiveValues[3].Visible);
    EXPECT_TRUE(Model.LiveValues[4].Visible);
    EXPECT_FALSE(Model.LiveValues[9].Visible);
    // This count is not the number of Visible flags: ten values are seen visible above, yet it
    // gives 4.
    EXPECT_EQ(Model.CountVisibleLiveValues(), 4);
    EXPECT_EQ(Model.GetLiveValue(35), nullptr);
}

TEST(ControllerError, CodesMapToTextsGroupsAndCylinders)
{
    // Codes 24 to 31 and 40 to 47 carry the cylinder in the code itself, as 31 - 24 = 7 and 47 -
    // 40 = 7, and each range shares one name. Elsewhere the cylinder is -1. The name index need
    // not equal the code: 15 gives 22 and 16 gives 15. Code -1 keeps -1 as its name index, so it
    // must not be used to index a text table unchecked.
    struct Case {
        int code, cylinder, name, group;
        bool warning;
    };
    // clang-format off
    const Case cases[] = {
        { 0, -1, 0, 1, false },
        { 4, -1, 4, 0, true },
        { 8, -1, 8, 2, false },
        { 15, -1, 22, 0, true },
        { 16, -1, 15, 3, false },
        { 20, -1, 23, 0, false },
        { 24, 0, 19, 4, false },
        { 31, 7, 19, 4, false },
        { 40, 0, 21, 4, true },
        { 47, 7, 21, 4, true },
        { 48, -1, 48, 0, false },
        { -1, -1, -1, 0, true },
    };
    // clang-format on
    for (const auto& c : cases) {
        const TBladSterownika error{ c.code, 0 };
        EXPECT_EQ(error.Cylinder(), c.cylinder) << c.code;
        EXPECT_EQ(error.NameTextIndex(), c.name) << c.code;
        EXPECT_EQ(error.GroupTextIndex(), c.group) << c.code;
        EXPECT_EQ(error.IsWarning(), c.warning) << c.code;
    }
}

TEST_F(Availability, ErrorReplyBecomesActiveAndCountedLists)
{
    Model.ActiveBlock[Block::InjectorOutputs] = 1;
    Model.Settings[120] = 0; // no service reminder
    // Bitmap of 2 bytes: codes 1 and 10 active; values for codes 0-3.
    const uint8_t reply[] = { 0, 0, 2, 0x02, 0x04, 4, 9, 255, 3, 5 };
    // Byte 2 is the bitmap's length. Bit 1 of its first byte gives code 1, and bit 2 of the second
    // gives 8 + 2 = 10. Of the values, 9 and 5 become entries for codes 0 and 3, while 255 and 3
    // between them give none. ErrorData keeps the reply at the same offsets, so its byte 9 is the
    // final 5.
    Model.ParseErrorLists(reply, sizeof reply);
    EXPECT_EQ(Model.ControllerErrors, (std::vector<TBladSterownika>{ { 1, 0 }, { 10, 0 } }));
    EXPECT_EQ(Model.CountedControllerErrors, (std::vector<TBladSterownika>{ { 0, 9 }, { 3, 5 } }));
    EXPECT_EQ(Model.ErrorData[9], 5);
    // Parsed again from the stored copy, as the service reminder does.
    const auto stored = Model.ErrorData;
    // The input is the model's own buffer, so the parser must not clear it before reading. The
    // lists are rebuilt, not appended to, and the copy stays equal.
    Model.ParseErrorLists(Model.ErrorData.data(), static_cast<std::uint32_t>(Model.ErrorData.size()));
    EXPECT_EQ(Model.ControllerErrors, (std::vector<TBladSterownika>{ { 1, 0 }, { 10, 0 } }));
    EXPECT_EQ(Model.CountedControllerErrors, (std::vector<TBladSterownika>{ { 0, 9 }, { 3, 5 } }));
    EXPECT_EQ(Model.ErrorData, stored);

    // The reply now ends right after the length byte, which promises two bytes that never come.
    // Both lists must end up empty and not keep the earlier entries.
    Model.ParseErrorLists(reply, 3);
    EXPECT_TRUE(Model.ControllerErrors.empty());
    EXPECT_TRUE(Model.CountedControllerErrors.empty());

    // A per-cylinder code of a cylinder the controller lacks is dropped.
    const uint8_t cylinders[] = { 0, 0, 4, 0, 0, 0, 0x03, 0 };
    // The fourth bitmap byte starts at code 24, so 0x03 sets 24 and 25, cylinders 0 and 1. With
    // one injector output only 24 remains.
    Model.ParseErrorLists(cylinders, sizeof cylinders);
    EXPECT_EQ(Model.ControllerErrors, (std::vector<TBladSterownika>{ { 24, 0 } }));

    // A bitmap longer than 6 bytes, and a length byte past the reply, are cut.
    const uint8_t longMap[] = { 0, 0, 200, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF };
    // With eight outputs no cylinder is missing, so an empty list can come only from the cut: the
    // six bytes read as bitmap are zero, and the 0xFF bytes lie after them.
    Model.ActiveBlock[Block::InjectorOutputs] = 8;
    Model.ParseErrorLists(longMap, sizeof longMap);
    EXPECT_TRUE(Model.ControllerErrors.empty());
}

TEST_F(Availability, ActiveBlockGivesTextsUnlessQuiet)
{
    QByteArray block = Identification();
    // The version text is built from bytes 3, 4, 47 and 2 in that order, hence 12.4.90.2.
    block[3] = 12, block[4] = 4, block[2] = 0x02, block[47] = 90;
    Identify(block);
    EXPECT_EQ(Model.IdentityText(), QStringLiteral("SIM"));
    EXPECT_EQ(Model.VersionText(), QStringLiteral("12.4.90.2"));
    EXPECT_EQ(Model.BootLoaderOptionByte(), 0);
    EXPECT_TRUE(Recorder.Has(ceActiveBlockSet));

    Model.FirstBlock[Block::Identity] = 'X';
    // Cleared so that the event of the first identification is not taken for one raised by the
    // calls below.
    Recorder.Events.clear();
    Model.SetActiveInfoBlock(true);
    EXPECT_EQ(Model.IdentityText(), QStringLiteral("SIM"));
    EXPECT_TRUE(Recorder.Events.empty());

    // A non-quiet call takes over the changed first block, including the X written earlier. Kind 1
    // marks a boot loader: its version text has two parts only, and its option byte comes from
    // byte 42.
    Model.FirstBlock[Block::Kind] = 1;
    Model.FirstBlock[42] = 7;
    Model.SetActiveInfoBlock(false);
    EXPECT_EQ(Model.IdentityText(), QStringLiteral("XIM"));
    EXPECT_EQ(Model.VersionText(), QStringLiteral("12.4"));
    EXPECT_EQ(Model.BootLoaderOptionByte(), 7);
    EXPECT_FALSE(Recorder.Has(ceActiveBlockSet)) << "a boot loader shows no live values";
}

TEST_F(Availability, ModelNamesComeFromTheTypeLetterAndFirm)
{
    // Letters 30 and 200 fall back to "v." and the number, while 1 has a name of its own. The
    // firm's part goes in front of that name, with a space between.
    TIdentyfikacjaSterownika block;
    block[Block::TypeLetter] = 30;
    EXPECT_EQ(TSterownik::ModelName(block), QStringLiteral("v.30"));
    block[Block::TypeLetter] = 200;
    EXPECT_EQ(TSterownik::ModelName(block), QStringLiteral("v.200"));
    block[Block::TypeLetter] = 1;
    const QString plain = TSterownik::ModelName(block);
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_LE(plain.size(), 8);
    block[Block::FirmCode] = 1;
    EXPECT_TRUE(TSterownik::ModelName(block).endsWith(QLatin1Char(' ') + plain));
}

// The OBD level needs a link.
using AvailabilityOnLine = ModelOnQuietLine;

TEST_F(AvailabilityOnLine, ErrorDeletionSettingsAreLockedInArchivesAndCalibrations)
{
    Identify(Identification());
    Deliver(TestPackets::Make1(1, 0, 1, 0x80, QByteArray(256, '\0')));
    Model.Obd().SetMode(1);
    // Both conditions must hold beforehand, or the two settings could be hidden for a reason other
    // than the archive.
    ASSERT_GT(Model.Obd().Level(), 3);
    ASSERT_TRUE(Model.Capabilities().SupportsErrorDeletionPeriod());
    // An archive shown has no OBD level, which hides the two settings too.
    struct Case {
        bool archive, calibrating, visible, enabled;
    };
    // An archive hides the settings, whereas calibration leaves them visible but locked. Both
    // states are set in each round, so the last row also shows that leaving the archive brings the
    // settings back.
    for (const Case c :
        { Case{ false, false, true, true }, Case{ true, false, false, false }, Case{ false, true, true, false } }) {
        Model.SetArchiveMode(c.archive);
        Model.Calibration.Calibrating = c.calibrating;
        Model.UpdateSettingsAvailability();
        for (int address : { 196, 197 }) {
            EXPECT_EQ(Model.Nastawy[address].Visible, c.visible) << address;
            EXPECT_EQ(Model.Nastawy[address].Enabled, c.enabled)
                << address << " archive " << c.archive << " calibrating " << c.calibrating;
        }
    }
}

} // namespace
