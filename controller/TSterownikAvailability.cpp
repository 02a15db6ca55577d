// Which settings this controller and firmware have and which of them can be
// changed now, which live values it shows, and the accessors of the live
// values.
#include "controller/TSterownik.h"

#include "controller/calibration/TKalibracja.h"

namespace {

using Block = TIdentyfikacjaSterownika;

constexpr int FeatureAddress = 118;
constexpr int CylinderCountAddress = 1;
constexpr int SwitchRecordAddress = 112;
// The limit table offers settings in pages of this size, so a page count of 2 covers addresses 0
// to 127.
constexpr int SettingsPerLimitPage = 64;
constexpr int RoutedFirst = 192, RoutedLast = 215;
// While the OBD type is 2, the settings of this range are enabled only at an access level above 3.
// The range contains the routed settings 192 to 215.
constexpr int ObdModuleEnabledFirst = 190, ObdModuleEnabledLast = 231;

} // namespace

// ---- settings

void TSterownik::UpdateSettingsAvailability()
{
    auto& n = Nastawy;
    auto v = [this](int Address) { return static_cast<int>(StoredSettingByte(Address)); };
    const bool code19To21 = FCaps.IsHardwareCode19To21();
    const bool window = FCaps.InFirmwareWindow();
    const int level = FObd.Level();
    const bool calibrating = Calibration.Calibrating;
    const int obdType = FObd.Mode;
    const std::uint8_t features = Settings[FeatureAddress];
    // Switches of the controller's own choosing take the archive and the
    // calibration into account like every other editor.
    const bool editable = !FArchiveMode && !calibrating;

    // 1-2: limits the controller gives too widely.
    if ((n[112].Flags & 0x30) == 0 && n[112].Minimum == 0 && n[112].Maximum == 255 && !FCaps.HasFeature(54, 14, 4, 15))
        n[112].Maximum = 1;
    n[192].Maximum = obdType == 1 ? 8 : 10;

    // 3: what the limits table offers.
    const int pages = ActiveBlock[Block::LimitPages];
    // A page count of 3 stands for four pages: 4 * 64 = 256, so addresses 0 to 255 are usable.
    const int usable = (pages == 3 ? pages + 1 : pages) * SettingsPerLimitPage;
    // Both flags are assigned afresh for every entry here. The later steps can therefore narrow
    // them with "and" without piling up results from an earlier call, and this loop has to stay
    // ahead of them.
    for (int h = 0; h < static_cast<int>(n.size()); ++h) {
        const bool used = (n[h].Flags & 3) == 1 && h < usable;
        const bool routed = obdType == 2 && h >= RoutedFirst && h <= RoutedLast;
        // With OBD type 2 and no archive open, the ordinary settings stay hidden until a
        // controller is identified, while the routed ones are shown regardless.
        n[h].Visible = routed || (used && (FArchiveMode || obdType != 2 || FIdentified));
        n[h].Enabled = editable && (used || (routed && level > 3));
    }

    // 4-9: visibility by firmware and by related settings.
    n[47].Visible = n[47].Visible && FCaps.HasFeature(31, 11, 11, 25);
    n[57].Visible = n[57].Visible && FCaps.HasFeature(39, 13, 2, 1);
    // Kept apart because 240 and 245 are assigned outright below: they ignore what the loop found
    // for their own entries and depend on 57 instead.
    const bool shown57 = n[57].Visible;
    n[58].Visible = n[58].Visible && shown57 && v(57) == 1;
    n[60].Visible = n[60].Visible && shown57 && v(57) == 2;
    n[240].Visible = shown57 && (v(57) != 2 || code19To21);
    n[245].Visible = shown57 && v(57) == 3 && n[57].Minimum <= 3 && n[57].Maximum > 2;
    n[189].Visible = n[189].Visible && n[184].Visible;
    // The two limit tests together mean that the range of 30 must include the value 2. Setting 245
    // above asks the same of 57 for the value 3.
    n[241].Visible = n[30].Visible && n[30].Minimum <= 2 && n[30].Maximum > 1;
    n[242].Visible = window && n[184].Maximum > 1;
    for (int a : { 243, 244, 246 })
        n[a].Visible = window;
    n[247].Visible = FCaps.IsHardwareCode20AndHw83();
    for (int a = 248; a <= 251; ++a)
        n[a].Visible = code19To21 && FCaps.HasFeature(83, 15, 10, 20);
    n[190].Visible = n[190].Visible && n[184].Maximum > 1 && n[63].Maximum > 0;

    // 10: per cylinder.
    const int cylinders = v(CylinderCountAddress);
    const int outputs = ActiveBlock[Block::InjectorOutputs];
    // The configured cylinder count decides what can be edited, the number of injector outputs
    // what is shown. With 4 cylinders and 6 outputs, 96 to 101 are visible but 100 and 101 are
    // disabled. The group from 104 also needs bit 1 of the feature byte.
    for (int i = 0; i < 8; ++i)
        for (int a : { 96 + i, 104 + i }) {
            const bool flagged = a < 104 || (features & 0x02);
            n[a].Enabled = n[a].Enabled && i < cylinders && flagged;
            n[a].Visible = n[a].Visible && i < outputs && flagged;
        }

    // 11-12: bit settings follow their byte and the bits the controller allows.
    const struct {
        int First, Byte;
    } bitSettings[] = { { 260, 113 }, { 268, 190 }, { 276, 31 } };
    // These entries are overwritten, not narrowed, so the flags of 113, 190 and 31 must be final
    // for this purpose before the copy, and the restrictions on single bits must come after it.
    for (const auto& bits : bitSettings)
        for (int i = 0; i < 8; ++i) {
            n[bits.First + i].Enabled = n[bits.Byte].Enabled;
            n[bits.First + i].Visible = n[bits.Byte].Visible;
        }
    // The maximum of a bit-coded byte is read as a mask of permitted bits. A maximum of 5 (binary
    // 101) allows 260 and 262, but 261 only if the firmware feature grants it.
    const int max113 = n[113].Maximum, max31 = n[31].Maximum;
    const bool forcedSwitch = FCaps.SupportsForcedFuelSwitch();
    n[260].Visible = n[260].Visible && (max113 & 1);
    n[261].Visible = n[261].Visible && ((max113 & 2) || FCaps.HasFeature(43, 13, 6, 20)) && (!code19To21 || window);
    n[262].Visible = n[262].Visible && ((max113 & 4) || forcedSwitch);
    n[276].Visible = n[276].Visible && (max31 & 1);
    n[277].Visible = n[277].Visible && (max31 & 2);
    n[278].Visible = n[278].Visible && ((max31 & 4) || forcedSwitch);

    // 13-14
    n[182].Visible = n[182].Visible && FCaps.HasInjectorPressureInput();
    const bool errorDeletion = FCaps.SupportsErrorDeletionPeriod();
    for (int a : { 196, 197 }) {
        // Both addresses lie in the routed range, and these assignments replace what the loop gave
        // them: visible from level 3, editable from level 4.
        n[a].Visible = level > 2 && errorDeletion;
        n[a].Enabled = editable && level > 3 && errorDeletion;
    }

    // 15-16: enabled by the values of related settings.
    const auto narrow = [&n](int Address, bool Condition) { n[Address].Enabled = n[Address].Enabled && Condition; };
    narrow(260, v(4) == 0);
    narrow(261, v(15) == 4 || v(15) == 5);
    narrow(184, n[63].Visible && v(63) != 0);
    narrow(189, v(184) != 0 && v(63) != 0);
    n[242].Enabled = editable && v(63) != 0 && v(184) == 2;
    // Bits 0 and 1 of setting 190 get conditions of their own in place of the plain copy made
    // above: 268 needs 184 to be exactly 2, 269 any value but 0.
    n[268].Enabled = n[190].Enabled && v(63) != 0 && v(184) == 2;
    n[269].Enabled = n[190].Enabled && v(63) != 0 && v(184) != 0;
    // A value stored in 243 counts only while that setting is visible; otherwise it would lock 3
    // and 181 with no visible reason.
    const bool lambdaSelected = n[243].Visible && v(243) != 0;
    narrow(3, !lambdaSelected);
    narrow(181, !lambdaSelected);
    for (int a : { 249, 250, 251 })
        narrow(a, v(248) != 0);
    narrow(7, v(0) == 1);
    narrow(21, v(0) == 2 && v(20) < 4);
    narrow(22, v(0) == 2 && v(20) < 4);
    narrow(48, v(63) == 0);
    narrow(49, v(63) == 0);
    narrow(178, v(177) != 0);
    narrow(35, v(37) != 0);
    narrow(180, FSwitch.IsClassicSwitchType());
    // The value of 57 picks which dependent settings can be edited: 1 opens 58, 2 opens 60, 3
    // opens 245. Setting 59 is open for every value but 0, and 240 for every value but 0 and 2.
    // With 57 at 3, that leaves 59, 240 and 245.
    const bool enabled57 = n[57].Enabled;
    const int mode57 = v(57);
    n[59].Enabled = enabled57 && mode57 != 0;
    n[58].Enabled = enabled57 && mode57 == 1;
    n[240].Enabled = enabled57 && mode57 != 0 && mode57 != 2;
    n[60].Enabled = enabled57 && mode57 == 2;
    n[245].Enabled = enabled57 && mode57 == 3;
    n[241].Enabled = editable && v(30) == 2;

    // 17: settings kept by the OBD module need the module's session.
    if (obdType == 2)
        for (int a = ObdModuleEnabledFirst; a <= ObdModuleEnabledLast; ++a)
            n[a].Enabled = n[a].Enabled && !FArchiveMode && level > 3;

    // 18-19: how some values are shown.
    if (n[250].Scale != 0)
        n[250].Offset = (v(251) + n[251].Offset) * n[251].Scale / n[250].Scale;
    // Offset and scale are set in both cases, so that values from a controller of the other
    // hardware group do not linger.
    n[3].Offset = code19To21 ? 1 : 0;
    n[3].Scale = code19To21 ? 10.0 / 43.0 : 0.06;

    // Sent once, after the last change, so that the owner does not act on half-updated flags.
    NotifyOwner(ceSettingsAvailability, 0, 0);
}

// ---- live values

void TSterownik::UpdateLiveValueVisibility()
{
    const bool known = FArchiveMode || FIdentified;
    const int outputs = ActiveBlock[Block::InjectorOutputs];
    // Each injector output has two values, petrol and gas. With 4 outputs the limit is 21, so 13
    // to 20 are visible.
    for (int n = 13; n <= 28; ++n)
        LiveValues[n].Visible = known && n < 13 + 2 * outputs;
    for (int n = 0; n <= 2; ++n)
        LiveValues[n].Visible = known;

    const int inputs = ActiveBlock[Block::AnalogInputs];
    const bool code19To21 = FCaps.IsHardwareCode19To21();
    const struct {
        // Inputs is the smallest number of analog inputs at which the value exists. The values are
        // not in input order: value 9 needs five inputs, value 5 needs six.
        int Value, Inputs;
        bool Condition;
    } sensors[] = {
        { 3, 1, true },
        { 4, 2, true },
        { 7, 3, FCaps.Lambda1InputAllowed() },
        { 8, 4, FCaps.TypeLetterClass(ActiveBlock[Block::TypeLetter]) > 48 },
        { 9, 5, true },
        { 5, 6, true },
        { 6, 7, true },
        { 10, 8, true },
        { 12, 9, FCaps.HasInjectorPressureInput() },
        { 11, 10, !code19To21 },
    };
    // Identification is not tested here, but an input count of 0 hides all of these values.
    for (const auto& sensor : sensors)
        LiveValues[sensor.Value].Visible = inputs >= sensor.Inputs && sensor.Condition;
    // Values 29 to 34 need 11 to 16 inputs, one more for each step.
    for (int i = 0; i <= 5; ++i)
        LiveValues[29 + i].Visible = inputs >= 11 + i;
}

// An index outside the text table, negative ones included, gives an empty string.
QString TSterownik::UnitText(int N) const
{
    return N >= 0 && static_cast<std::size_t>(N) < UnitTexts.size() ? UnitTexts[N] : QString();
}

// The entries hold the text, not just its index, so this has to run again after the unit texts
// change.
void TSterownik::ApplyLanguageTexts()
{
    for (auto& value : LiveValues)
        value.Unit = UnitText(value.UnitIndex);
    for (auto& setting : Nastawy)
        setting.Unit = UnitText(setting.UnitIndex);
    for (auto& pid : FObd.Pids)
        pid.Unit = UnitText(pid.UnitIndex);
}

// Returns null for an index outside the table, so check the result before use. The pointer refers
// to the controller's own table and must not be deleted.
const TParametrBiezacy* TSterownik::GetLiveValue(int N) const
{
    return N >= 0 && static_cast<std::size_t>(N) < LiveValues.size() ? &LiveValues[N] : nullptr;
}

// Value 0 and the values from 13 up are left out, although they have visibility flags too.
int TSterownik::CountVisibleLiveValues() const
{
    int count = 0;
    for (int n = 1; n <= 12; ++n)
        count += LiveValues[n].Visible;
    return count;
}

// Any non-zero byte at address 112 selects record 1, which keeps the index within the two records
// used here.
const TSwitchPanelRecord& TSterownik::GetSwitchPanelRecord() const
{
    return FSwitchPanel.Records[Settings[SwitchRecordAddress] != 0 ? 1 : 0];
}

int TSterownik::GetIgnitionState() const
{
    return FIgnition;
}
