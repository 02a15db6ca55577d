/*
 * Checks how the model keeps settings: defaults and limits against SettingsTable::Rows(), stored
 * bytes against shown values, and which store a write reaches. Settings holds the bytes, Limits
 * holds four bytes per address (default, flags, minimum, maximum), and the Nastawy descriptors
 * hold the same limits in decoded form. FixupSettingsImage carries Limits into the descriptors, so
 * tests that edit Limits directly call it before looking at them. For OBD addresses Obd().Mode
 * decides between the model's own bytes and the module's.
 */
#include "controller/SettingsTable.h"
#include "tests/controller/ModelFixture.h"

namespace {

using SettingsTableModel = ModelFixture;

TEST_F(SettingsTableModel, EveryRowFillsImageLimitsAndDescriptorWithDefaultsWithinLimits)
{
    for (const auto& row : SettingsTable::Rows()) {
        for (int address = row.First; address <= row.Last; ++address) {
            SCOPED_TRACE(address);
            const TNastawa& setting = Model.Nastawy[address];
            EXPECT_EQ(setting.Default, row.Default);
            EXPECT_EQ(setting.Minimum, row.Minimum);
            EXPECT_EQ(setting.Maximum, row.Maximum);
            // The descriptor drops bits 4 to 6 of the flags, while the limits image below keeps
            // the whole byte.
            EXPECT_EQ(setting.Flags, row.Flags & 0x8F);
            EXPECT_TRUE(setting.Enabled && setting.Visible);
            const int value = static_cast<int>(Model.GetSettingValue(address));
            // Limits is 1024 bytes at four per address, so address 255 is the last it can hold.
            if (address < 256) {
                EXPECT_EQ(Model.Limits[address * 4 + 0], static_cast<uint8_t>(row.Default));
                EXPECT_EQ(Model.Limits[address * 4 + 1], row.Flags);
                EXPECT_GE(value, row.Minimum);
                EXPECT_LE(value, row.Maximum);
            }
        }
    }
    // Unlisted addresses stay empty.
    EXPECT_EQ(Model.Settings[14], 0);
    EXPECT_EQ(Model.Nastawy[14].Maximum, 0);
}

TEST_F(SettingsTableModel, ShownValuesFollowScaleAndOffset)
{
    // The shown value is the stored byte plus the offset, times the scale. The expected figures
    // are rounded to six decimals, hence the tolerance of 1e-6.
    const struct {
        int Address;
        double Shown;
    } cases[] = {
        { 32, 35.0 },       // 163 - 128 degrees
        { 40, 1.0 },        // offset -127
        { 240, 1800.0 },    // (5 + 1) × 300 rpm
        { 251, 0.1 },       // (6 - 5) × 0.1 s
        { 22, -12.941176 }, // 33 × -100/255 %
        { 60, 0.0 },        // (128 - 128) × 100/128 %
        { 3, 3.6 },         // 60 × 0.06 V
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Model.Nastawy[c.Address].ShownValue(Model.Settings[c.Address]), c.Shown, 1e-6) << c.Address;
    EXPECT_DOUBLE_EQ(Model.Nastawy[21].Scale, 0.78125);
}

// Addresses 9 and 10 form one number, low byte first, stored with 256 added. Writing 15 stores
// 271, that is bytes 15 and 1. With a high byte of 0 the read gives 15 - 256 = -241, which wraps
// to 65536 - 241 = 65295.
TEST_F(SettingsTableModel, InjectorTypeIsSixteenBitsStoredWith256)
{
    EXPECT_EQ(Model.GetSettingValue(9), 15u);
    Model.Settings[9] = 15;
    Model.Settings[10] = 0;
    EXPECT_EQ(Model.GetSettingValue(9), 65295u); // a stored value below 256 wraps
    Model.WriteSetting9(15, 0, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Settings[10], 1);
    EXPECT_EQ(Model.GetSettingValue(9), 15u);
}

TEST_F(SettingsTableModel, LimitsFixupClampsAndCopiesIntoDescriptors)
{
    Model.Limits[12 * 4 + 2] = 0;
    Model.Limits[13 * 4 + 2] = 1;
    Model.Limits[100 * 4 + 0] = 130;
    Model.Limits[100 * 4 + 3] = 150;
    Model.FixupSettingsImage();
    EXPECT_EQ(Model.Nastawy[12].Minimum, 2);
    EXPECT_EQ(Model.Nastawy[13].Minimum, 2);
    EXPECT_EQ(Model.Nastawy[100].Default, 130);
    EXPECT_EQ(Model.Nastawy[100].Maximum, 150);

    // The maximum at address 240 follows the firmware date, changing between 9 and 10 July 2014
    // and again by 17 September 2021. The version byte can hold it at 7 despite a later date, as
    // the third row shows.
    const struct {
        uint8_t Year, Month, Day, Version;
        int Maximum;
        // clang-format off
    } stamps[] = {
        { 0, 0, 0, 5, 16 },    // an empty stamp is the newest
        { 21, 9, 17, 5, 16 },
        { 21, 9, 16, 20, 7 },  // hardware code 19..21
        { 14, 7, 9, 5, 7 },
        { 14, 7, 10, 5, 9 },
    };
    // clang-format on
    for (const auto& s : stamps) {
        Model.ActiveBlock[48] = s.Year;
        Model.ActiveBlock[49] = s.Month;
        Model.ActiveBlock[50] = s.Day;
        Model.ActiveBlock[3] = s.Version;
        Model.FixupSettingsImage();
        EXPECT_EQ(Model.Nastawy[240].Maximum, s.Maximum) << int(s.Year) << "-" << int(s.Month) << "-" << int(s.Day);
    }
}

TEST_F(SettingsTableModel, ObdAddressesAreRoutedByObdType)
{
    EXPECT_EQ(Model.SettingPtr(200), &Model.Settings[200]);
    // In mode 2 address 200 belongs to the module while 191 stays with the model. An address
    // outside 0 to 255 has no byte, so SettingPtr gives null.
    Model.Obd().Mode = 2;
    Model.Obd().Module().Settings[200] = 77;
    EXPECT_EQ(Model.GetSettingValue(200), 77u);
    EXPECT_EQ(Model.SettingPtr(200), &Model.Obd().Module().Settings[200]);
    EXPECT_EQ(Model.SettingPtr(191), &Model.Settings[191]);
    EXPECT_EQ(Model.SettingPtr(256), nullptr);
    EXPECT_EQ(Model.SettingPtr(-1), nullptr);
    Model.WriteSettingRouted(220, 5, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Obd().Module().Settings[220], 5);
    EXPECT_EQ(Model.Settings[220], 0);
    // Unlike the routed write, this one changes the model's own byte even in mode 2, and the value
    // read back is 6 too.
    Model.WriteSettingByte(220, 6, TWriteName::OfModel());
    EXPECT_EQ(Model.Settings[220], 6);
    EXPECT_EQ(Model.GetSettingValue(220), 6u);

    // In mode 3 the routed write reaches neither store.
    Model.Obd().Mode = 3;
    Model.WriteSettingRouted(195, 9, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Settings[195], 0);
    EXPECT_EQ(Model.Obd().Module().Settings[195], 0);
}

TEST_F(SettingsTableModel, BitAndRangeSettings)
{
    // 70000 does not fit two bytes and is held at 65535; plain truncation would have stored 70000
    // - 65536 = 4464.
    Model.WriteServiceReminder(1, 70000, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Settings[121] | Model.Settings[122] << 8, 65535);

    // Starting from 0x5A shows that choosing bank 0 for one cylinder here clears the whole byte.
    Model.Settings[191] = 0x5A;
    Model.SetCylinderBank(3, 0, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Settings[191], 0);
    Model.SetCylinderBank(2, 2, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.GetCylinderBank(2), 2);
    EXPECT_TRUE(Model.AnyCylinderInBank2());

    Model.SetGasPressureCorrection5Bar(true, TWriteName(QStringLiteral("edit")));
    EXPECT_TRUE(Model.GetGasPressureCorrection5Bar());
    EXPECT_FALSE(Model.GetPressureTable());
    EXPECT_TRUE(Recorder.Has(ceMapsChanged));
}

TEST_F(SettingsTableModel, GasLevelSensorSelectsDefaultsScaleAndChecksOrder)
{
    Model.SelectGasLevelSensor(1, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(Model.Settings[15], 1);
    EXPECT_EQ(Model.Settings[16], 32);
    EXPECT_EQ(Model.Settings[19], 68);
    EXPECT_DOUBLE_EQ(Model.LiveValues[9].Scale, 0.021842);
    EXPECT_EQ(Model.CheckGasLevelThresholds(), 0);
    // The thresholds run from 32 up to 68, so a second one of 20 breaks the order and the check
    // returns 2 instead of 0.
    Model.Settings[17] = 20; // a rising sensor with a falling step
    EXPECT_EQ(Model.CheckGasLevelThresholds(), 2);

    Model.ActiveBlock[1] = '*';
    EXPECT_EQ(Model.GasLevelScaleIndex(1, 0), 3);
    EXPECT_EQ(Model.GasLevelScaleIndex(5, 0), 0);

    // A sensor outside its row takes the limits defaults.
    uint8_t thresholds[4];
    // The result is false, yet the array is still filled, so a caller gets usable thresholds
    // either way.
    EXPECT_FALSE(Model.GasLevelSensorDefaults(thresholds, 12, 0));
    EXPECT_EQ(thresholds[0], 140);
}

} // namespace
