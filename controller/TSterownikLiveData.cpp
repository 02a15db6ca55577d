// The live-data reply turned into the model's live state: status flags,
// event codes, live values, the engine-configuration proposals, streamed map
// fragments, the OBD status item, the switch display and one calibration
// cycle while a calibration runs.
#include "controller/EventGroups.h"
#include "controller/SettingsTable.h"
#include "controller/TSterownik.h"
#include "controller/engine/TDaneBiezace.h"

#include <algorithm>
#include <cstring>

namespace {

using TItem = TDaneBiezace::TItem;

// Item B: the live values its words and bytes carry.
struct TAnalogValue {
    // Index into LiveValues; At and Bytes give the place in item B and the size, where 2 is read
    // as a word and 1 as a byte.
    int LiveValue;
    unsigned At;
    unsigned Bytes;
    // Identification byte 69 must exceed this (-1: no gate).
    int AnalogInputsAbove;
};
// clang-format off
constexpr TAnalogValue AnalogValues[] = {
    { 3, 0, 2, -1 }, { 4, 2, 2, -1 }, { 7, 4, 2, -1 }, { 8, 6, 2, -1 }, { 9, 8, 1, -1 }, { 5, 10, 2, -1 },
    { 6, 12, 2, -1 }, { 10, 14, 2, -1 }, { 12, 16, 2, 8 }, { 11, 18, 2, 9 }, { 29, 20, 2, 10 }, { 30, 22, 2, 11 },
    { 31, 24, 2, 12 }, { 32, 26, 2, 13 }, { 33, 28, 2, 14 }, { 34, 30, 2, 15 },
};
// clang-format on
constexpr unsigned SwitchButtonAt = 9;

// Bits 5 to 10; a change in one of them can mean that the error lists are out of date.
constexpr std::uint16_t ErrorListBits = 0x07E0;
// Bits 5 and 6, the ones kept as ErrorsPresent and FlagBit6.
constexpr std::uint16_t ErrorBits = 0x0060;
// Bits 4 and 8, the ones kept as FlagBit4 and IgnitionOn; both must be set for the slow blink in
// fuel state 0.
constexpr std::uint16_t SlowBlinkBits = 0x0110;
constexpr unsigned MinimumOfObdStatus = 5;
constexpr unsigned FragmentSlot = 32;
constexpr int SettingCylinders = 1;

// Status level of an event group and its flags, from the level before.
std::int32_t StatusLevelOf(int Group, int Flags, std::int32_t Before)
{
    // Groups 33 to 35 lower a level of 2 to 1 but do not raise 0, groups 250-252, 254 and 255
    // leave the level alone, and a group not listed clears it.
    switch (Group) {
    case 32:
        return Flags == 255 ? 2 : 1;
    case 33:
    case 34:
    case 35:
        return Before > 0 ? 1 : 0;
    case 253:
        return Flags == 24 || Flags == 25 ? 2 : Flags == 11 ? 1 : 0;
    case 250:
    case 251:
    case 252:
    case 254:
    case 255:
        return Before;
    default:
        return 0;
    }
}

// The highest set bit from 4 down to 1 wins and gives its number plus one: 0x06 gives 3. Bit 0
// counts only when those are clear, and bits 5 to 7 are ignored.
std::uint8_t ButtonState(std::uint8_t Byte)
{
    for (int bit = 4; bit >= 1; --bit)
        if (Byte >> bit & 1)
            return static_cast<std::uint8_t>(bit + 1);
    return Byte & 1;
}

} // namespace

double TSterownik::GetLiveValueScaled(int N) const
{
    // An index outside the list gives 0, so callers need no check of their own.
    return N >= 0 && N < static_cast<int>(LiveValues.size()) ? LiveValues[N].ScaledValue() : 0;
}

void TSterownik::ProcessLiveData(const std::uint8_t* Packet, std::uint32_t Length)
{
    // A null packet counts as an empty one, and a reply longer than the record is cut to its size.
    const unsigned length = std::min<std::uint32_t>(Packet ? Length : 0, LiveRecordSize);
    if (length)
        std::memcpy(LiveRecord.data(), Packet, length);
    LiveRecordLength = length;
    // A shorter reply leaves no bytes of the previous one behind; the bytes
    // from 117 on are the model's own and are filled afterwards.
    if (length < LiveRecordKeptFrom)
        std::fill(LiveRecord.begin() + length, LiveRecord.begin() + LiveRecordKeptFrom, 0);
    const TDaneBiezace record(LiveRecord.data(), length);

    if (FObd.Mode == 0 && FDeviceKinds[dkWithObd])
        FObd.Mode = 1;
    CurrentEvents.clear();
    SetLinkResult(3, false);

    if (record.StatusItemFits()) {
        const TItem& status = record.Item(TDaneBiezace::iA);
        // One byte more than declared, because the copy starts with the length byte:
        // LearnObdMapCell reads the length at index 0 and the data from 1.
        std::memcpy(StatusItemCopy.data(), LiveRecord.data() + TDaneBiezace::ItemAAt,
            std::min<std::size_t>(status.Declared + 1, StatusItemCopy.size()));
    }

    // Flags, event group and status level.
    const std::uint16_t word = record.FlagWord();
    // Asks for the lists when a watched bit changed and an error bit is set now or was before.
    // 0x0020 going to 0 asks, as the error has just gone; 0 going to 0x0400 does not.
    if ((word ^ LastFlagWord) & ErrorListBits && (word | LastFlagWord) & ErrorBits)
        RequestErrorLists();
    // Kept before the fields are overwritten, since the notifications below must tell a new event
    // from one that merely continues.
    const std::int32_t oldLevel = StatusLevel, oldGroup = EventGroup, oldFlags = EventFlags;
    FlagBit4 = word & 0x0010;
    ErrorsPresent = word & 0x0020;
    FlagBit6 = word & 0x0040;
    IgnitionOn = word & 0x0100;
    FlagBit9 = word & 0x0200;
    GasPressureError = word & 0x0400;
    // Only now, as the comparison above needs the word of the previous reply.
    LastFlagWord = FlagWord = word;
    EventGroup = record.EventGroup();
    EventFlags = record.EventFlags();
    PreviousSwitchPanelAlarmCode = SwitchPanelAlarmCode;
    SwitchPanelAlarmCode
        = EventGroup == 13 || EventGroup == 21 || EventGroup == 30 || EventGroup == 253 ? EventFlags : 0;
    // A reply shorter than 12 bytes leaves the status level as it was.
    if (length >= 12)
        StatusLevel = StatusLevelOf(EventGroup, EventFlags, oldLevel);
    // The top bit is replaced by the model's own status level, with the other seven kept: level 2
    // turns 0x05 into 0x85. The flag word was read before this, so it still holds what the
    // controller sent.
    LiveRecord[0] = static_cast<std::uint8_t>((LiveRecord[0] & 0x7F) | (StatusLevel != 0 ? 0x80 : 0));
    FuelState = ActiveBlock.IsBootLoader() ? 0 : word & 3;
    // The dispatcher and the capability tests read the status in these.
    FLiveStatusWord = word;
    FStatusCode = static_cast<std::uint8_t>(EventGroup);
    FStatusValue = static_cast<std::uint8_t>(EventFlags);
    FIgnition = IgnitionOn ? 1 : 0;

    CurrentEvents = EventGroups::BuildEventList(EventGroup, EventFlags);
    if (StatusLevel != 0) {
        CurrentEvents.push_back(StatusLevel > 1 ? EventGroups::SecondaryFuel : EventGroups::BothFuels);
        // Told only when the level rises from 0, not at a change between 1 and 2 or with every
        // reply that repeats it.
        if (oldLevel == 0)
            NotifyOwner(ceStatusInformation, 1001, 0);
    }

    switch (EventGroup) {
    case 10:
        if (EventFlags != 0 && oldGroup != 10)
            NotifyOwner(ceStatusInformation, 1000, 0);
        break;
    case 160:
        if (!Calibration.Calibrating)
            SendCalibrationMode(0);
        break;
    case 252:
        RequestSettings();
        break;
    case 253:
        // The reason carries the flags, so flags 11 are reported as 264, and a repeat of the same
        // flags is not reported again.
        if (EventFlags != oldFlags || oldGroup != 253)
            NotifyOwner(ceStatusInformation, 253 + EventFlags, 0);
        break;
    case 255:
        StatusByte = EventFlags;
        // The mask in the identification block follows the live status, so code reading the block
        // sees the current value.
        ActiveBlock[TIdentyfikacjaSterownika::InjectorMask] = static_cast<std::uint8_t>(EventFlags);
        if (EventFlags != oldFlags || oldGroup != 255)
            NotifyOwner(ceLiveStatusChanged, 0, 0);
        break;
    default:
        break;
    }

    // Live values of the fixed part and of item B.
    LiveValues[1].Raw = record.Word(TDaneBiezace::SpeedAt);
    LiveValues[2].Raw = record.Byte(TDaneBiezace::LoadAt);
    const TItem& analog = record.Item(TDaneBiezace::iB);
    const int analogInputs = ActiveBlock[TIdentyfikacjaSterownika::AnalogInputs];
    for (const TAnalogValue& value : AnalogValues) {
        // A value the reply does not carry keeps its last reading. Live value 12 lies at 16 with
        // two bytes, so item B needs at least 18 bytes and the identification byte at least 9.
        if (value.At + value.Bytes > analog.Count || analogInputs <= value.AnalogInputsAbove)
            continue;
        LiveValues[value.LiveValue].Raw = value.Bytes == 2 ? analog.Word(value.At) : analog.Byte(value.At);
    }

    // Item C: injection times and the engine proposals.
    const TEngineDetector::TSettings engine{ Settings[2], Settings[4], Settings[5] };
    // Uses the scaled live value 1, so it must come after the fixed part has been stored above.
    Engine.TakeInjectionTimes(GetLiveValueScaled(1), Engine.Now(), record.Item(TDaneBiezace::iC), LiveValues, engine);

    // Item D: the OBD status frame.
    const TItem& obd = record.Item(TDaneBiezace::iD);
    const bool obdPresent = obd.Count >= MinimumOfObdStatus;
    FObd.NoteWayState(5, obdPresent ? obd.Byte(0) >> 4 : 0);
    if (FObd.Mode == 1)
        HandleObdStatusFrame(obdPresent ? obd.Data : nullptr, obdPresent ? obd.Count : 0);
    // The settings are requested when the status frame appears or disappears, not with each reply.
    if (obdPresent != FObd.StatusPresent) {
        FObd.StatusPresent = obdPresent;
        RequestSettings();
    }

    // Item E: a fragment of a map page.
    const TItem& fragment = record.Item(TDaneBiezace::iE);
    if (fragment.Count >= 2) {
        std::uint8_t* page = nullptr;
        switch (fragment.Byte(0)) {
        case 2:
            page = PetrolMap.data();
            break;
        case 3:
            page = GasMap.data();
            break;
        case 12:
        case 13:
        case 14:
        case 15: {
            const int n = fragment.Byte(0) - 12;
            // Pages 12 to 15 become 0 to 3, where the low bit picks the entry of MapSetChanges and
            // the high bit the flag in it: page 15 gives n = 3 and sets bit 1 of entry 1.
            page = ObdMaps[n].data();
            MapSetChanges[n & 1] |= static_cast<std::uint8_t>(1u << (n >> 1));
            break;
        }
        default:
            break;
        }
        // The second byte counts slots of 32 bytes: slot 3 with 16 bytes of data fills 96 to 111.
        const unsigned at = fragment.Byte(1) * FragmentSlot;
        const unsigned size = fragment.Count - 2;
        // A fragment that would run past its page is not taken.
        if (page && at + size <= MapSize) {
            std::memcpy(page + at, fragment.Data + 2, size);
            // The maximum can only grow here, and only from the petrol page.
            if (fragment.Byte(0) == 2)
                FMaps.SetMapMaximum(std::max(FMaps.MapMaximum(), TControllerMaps::MaxByte(fragment.Data + 2, size)));
        }
    }

    // The switch display.
    if (analog.Count > SwitchButtonAt)
        SwitchButtonState = ButtonState(analog.Byte(SwitchButtonAt));
    SwitchDisplayLevel = CanRunSwitchTest() ? SwitchButtonState : 0;
    // Lit for two replies out of four, so the pace follows the arrival of live data and not a
    // clock. The counter moves on with the ignition off too, but the lamp then stays dark.
    const auto slowBlink = [this] {
        FBlinkCounter = (FBlinkCounter + 1) & 3;
        return FBlinkCounter < 2 && IgnitionOn ? 1 : 0;
    };
    if (GasPressureError) {
        // The same counter runs to eight here, so the lamp is lit for two replies out of eight;
        // this error takes precedence over the other lamp states.
        FBlinkCounter = (FBlinkCounter + 1) & 7;
        SwitchLamp = FBlinkCounter < 2 ? 1 : 0;
    } else if (FlagBit9) {
        SwitchLamp = SwitchButtonState & 1;
    } else {
        switch (FuelState) {
        case 0:
            SwitchLamp = (word & SlowBlinkBits) == SlowBlinkBits ? slowBlink() : 0;
            break;
        case 1:
            SwitchLamp = slowBlink();
            break;
        case 2:
            SwitchLamp = IsClassicSwitchType() ? 1 : slowBlink();
            break;
        default:
            SwitchLamp = 1;
            break;
        }
    }
    if (!IsSwitchDisplayAvailable())
        SwitchLamp = 0;

    // Item F: the calibration readouts and the injector activity.
    CalibrationReadout.fill(0);
    // Cleared for each reply, so that without item F no type from an earlier one remains.
    Engine.DetectedInjectionType = -1;
    int calibrationStatus = 0;
    const TItem& readouts = record.Item(TDaneBiezace::iF);
    if (readouts.Present) {
        calibrationStatus = readouts.Byte(0);
        // The bytes are scaled in hundredths or in 128ths: a raw 150 in byte 5 gives 1.5, and a
        // raw 64 in byte 7 gives 0.5.
        CalibrationReadout = { readouts.Byte(5) * 0.01, readouts.Byte(6) * 0.01, readouts.Byte(7) / 128.0,
            readouts.Byte(8) / 128.0, readouts.Byte(9) * 0.01 };
        Engine.TakeActivityMask(readouts.Byte(4), engine);
    }
    // While no cylinder count has been detected, the first element of the limits entry for the
    // cylinder setting stands in for it.
    if (Engine.DetectedCylinders == 0)
        Engine.DetectedCylinders = Limits[SettingCylinders * SettingsTable::LimitsEntry];

    // The averages are cleared before the cycle runs, so the cycle for this reply already starts
    // from empty ones.
    if (FAveragesResetRequested) {
        FAveragesResetRequested = false;
        Calibration.Results.ClearAverages();
        Calibration.Results.ClearCylinderAverages();
    }
    // Comes last because the cycle is to see the live values and readouts of this reply, not of
    // the one before.
    if (Calibration.Calibrating)
        Calibration.Cycle(calibrationStatus);
}
