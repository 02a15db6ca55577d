// The reply dispatcher: every received protocol-1 packet acted on, memory
// pages laid into the images, follow-up reads chained, outcomes reported.
#include "controller/TSterownik.h"

#include "foundation/MyMemory.h"
#include "foundation/MyString.h"
#include "link/MorvPacketHeader1_t_.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned HeaderSize = MorvPacketHeader1_t_::DataOffset;
// Commands and their acknowledgements share this context, so ProcessReply uses it both while
// connecting and in the normal dispatch.
constexpr std::uint8_t CommandContext = 4;
constexpr std::uint32_t MinIdentificationLength = 49;
// Reload value of a countdown that PruneAwaitedReplies runs down. With 3, three packets are let
// pass while the second controller's slot comes first, and the fourth gives that slot up.
constexpr std::int32_t SecondControllerSilence = 3;
constexpr std::int32_t ObdModuleSilence = 5;
constexpr int PassThroughLetter = 41;
constexpr std::int32_t LimitedPassThrough = 80;
constexpr std::uint32_t ColourRed = 0x0000FF;
constexpr std::uint32_t ColourBlue = 0xFF0000;

// Read replies: the last page of an area the dispatcher takes, and the data
// lengths it takes; longer data are cut to the image, shorter ones fill what
// they reach.
struct TAreaReply {
    // The value -1 marks an area without read replies: page 0 already exceeds it, so the reply is
    // dropped, and without a log entry.
    int LastPage;
    std::uint32_t MinLength, MaxLength;
};
// As an upper bound this is the largest 32-bit value, so no length can fail against it.
constexpr std::uint32_t AnyLength = 0xFFFFFFFF;
constexpr TAreaReply NoArea{ -1, 0, 0 };
// clang-format off
constexpr TAreaReply ReadReplies[16] = {
    NoArea, { 15, 0, AnyLength }, NoArea, { 3, 0, AnyLength }, { 15, 0, AnyLength }, { 0, 0, AnyLength },
    { 3, 0, AnyLength }, { 15, 0, AnyLength }, { 0, 0, AnyLength }, { 15, 0, AnyLength }, { 15, 0, AnyLength },
    { 0, 0, AnyLength }, { 15, 0, AnyLength }, { 15, 0, AnyLength }, NoArea, NoArea,
};
// clang-format on
constexpr std::uint32_t RefuelLogPage = 256;

// Bytes past the end of a short packet read as 0, so status bits missing from a short live frame
// count as clear.
std::uint8_t ByteAt(const std::uint8_t* Packet, std::uint32_t Length, std::uint32_t Offset)
{
    return Offset < Length ? Packet[Offset] : 0;
}

QString Hex2(unsigned Value)
{
    // The field width of 2 is a minimum, so the mask is what keeps a larger number, such as a
    // session number above 255, to two digits.
    return QStringLiteral("%1").arg(Value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Tells whether a request has nothing left to wait for once devices that stay silent are given up.
// It works on a copy, so the awaited slots themselves stay as they are; what lasts between calls
// is the countdowns, which ProcessReply reloads when the device is heard.
bool TSterownik::PruneAwaitedReplies(const std::uint8_t* Packet, const TMorvPacketsMsg& Awaited)
{
    TMorvReplySlots copy = Awaited.Reply;
    // The top three bits of byte 4 are the sender's type, and 0 is the PC, whose own packets must
    // not run the countdowns down.
    if (Packet[4] >> 5 != 0) {
        struct {
            int Device;
            std::int32_t& Countdown;
        } const devices[] = { { 2, FReplyCountdowns[0] }, { 4, FReplyCountdowns[1] } };
        // The second controller is looked at before the OBD module. With slots for devices 2 and 4
        // and both countdowns at 0, dropping the first moves the other to the front, where the
        // next pass drops it too.
        for (const auto& device : devices) {
            const std::uint16_t first = copy.Slot[0];
            if (first == TMorvReplySlots::EmptySlot || (first & 0xFF) >> 5 != device.Device)
                continue;
            if (device.Countdown == 0) {
                copy.Slot[0] = copy.Slot[1];
                copy.Slot[1] = TMorvReplySlots::EmptySlot;
            } else {
                --device.Countdown;
            }
        }
    }
    return copy.IsEmpty();
}

// Entry point for a received packet. It validates the header, notes which device spoke, restarts
// the connection if needed and then hands the packet on by its context.
void TSterownik::ProcessReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    // The length has to be checked before the cast below, because the header fields are read
    // straight from the packet.
    if (Packet == nullptr || Length < HeaderSize)
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet);
    if (!header->IsValid() || header->GetPacketLength() != Length) {
        LogIgnored("długość", Packet, Length);
        return;
    }

    bool second;
    switch (header->Dev.Type()) {
    case 4:
        // The module's packet proves it is alive, so its countdown starts afresh. The branch
        // leaves before the phase checks below, which concern the controllers.
        FReplyCountdowns[1] = ObdModuleSilence;
        ProcessObdReply(Packet, Length);
        return;
    case 2:
        FReplyCountdowns[0] = SecondControllerSilence;
        second = true;
        break;
    case 1:
        second = false;
        break;
    default:
        return;
    }

    // This is the phase before a possible restart. The test after the restart asks PollPhase
    // again, since starting the procedure may have changed it.
    const int phase = PollPhase();
    // A controller that talks before it was identified starts the procedure
    // again: while it is sought, and after the evaluation took the line for
    // the OBD module's alone (its answer came too late), when nothing would
    // ask for it any more.
    const bool moduleAlone = FConnectStage >= 10 && !FIdentified;
    if (!FIdentified
        && (moduleAlone
            || (FConnectStage == 0 && (phase == ppEvaluating || (phase == ppConnecting && IsTxQueueEmpty())))))
        StartConnectProcedure(false, false);
    // Until the controller has answered the identification, its other
    // packets answer requests of the previous session (a calibration's
    // restore among them): acted on, they would raise the connection stage
    // past the evaluation, which would then never run.
    if (PollPhase() == ppConnecting && !(header->Dev.Context() == 0 && header->Msg == 0)) {
        // A write it answers did reach the controller all the same.
        if (header->Dev.Context() == 2 && header->Msg != 255)
            ConfirmWrite(header->Msg, Packet + HeaderSize, Length - HeaderSize);
        else if (header->Dev.Context() == CommandContext)
            ConfirmCommand(header->Msg);
        // Nothing else of the packet is used: the confirmation above keeps the record of unwritten
        // data right without raising the connection stage.
        return;
    }

    // Read, write, error list and command handlers get the payload alone, while identification,
    // upload, live data and OBD handlers get the whole packet with its header.
    const std::uint8_t* data = Packet + HeaderSize;
    const std::uint32_t dataLength = Length - HeaderSize;
    const std::uint8_t message = header->Msg;
    switch (header->Dev.Context()) {
    case 0:
        if (message == 0)
            ProcessIdentification(Packet, Length, second);
        else if (message == 2)
            ProcessErrorListsReply(data, dataLength);
        break;
    case 1:
        ProcessReadReply(message, data, dataLength);
        break;
    // Message 255 belongs to the firmware upload. For other writes the device byte goes into the
    // low half of the identity and the message into the high half: device 0x24 with message 0x80
    // gives 0x8024.
    case 2:
        if (message == 255)
            FUpload.ProcessControllerReply(Packet, Length);
        else
            ProcessWriteReply(static_cast<std::uint16_t>(Packet[4] | message << 8), data, dataLength);
        break;
    case 3:
        ProcessLiveReply(Packet, Length);
        break;
    case CommandContext:
        ConfirmCommand(message);
        ProcessNotification(message, data, dataLength);
        break;
    case 5:
        ProcessObdReply(Packet, Length);
        break;
    default:
        break;
    }
}

// Packet must point at the header. ProcessReadReply, which holds the payload, steps back by
// HeaderSize to meet this.
void TSterownik::LogIgnored(const char* Reason, const std::uint8_t* Packet, std::uint32_t Length)
{
    // Leaving early saves building the hex dump when nobody would see it.
    if (!HasLogHandler())
        return;
    const QString dump
        = MyString::ByteString2HexW(Packet, std::min<std::uint32_t>(Length, HeaderSize), QLatin1Char(' '), false, true);
    LogText(QStringLiteral("Pakiet pominięty (%1, %2 B): %3").arg(QString::fromUtf8(Reason)).arg(Length).arg(dump),
        ColourRed);
}

// Stores the identification in the block of the controller that sent it, derives the device kinds
// and, for the first controller, goes on to evaluate the connection.
void TSterownik::ProcessIdentification(const std::uint8_t* Packet, std::uint32_t Length, bool Second)
{
    // A shorter packet is dropped before the fixed offsets below are read from it.
    if (Length < MinIdentificationLength)
        return;
    const std::uint8_t* data = Packet + HeaderSize;
    const std::uint32_t dataLength = Length - HeaderSize;

    if (!Second) {
        const int letter = data[TIdentyfikacjaSterownika::TypeLetter];
        if (letter == PassThroughLetter)
            FPassThroughLimits = { -1, -1 };
        else if (letter < PassThroughLetter)
            FPassThroughLimits = { LimitedPassThrough, LimitedPassThrough };
        else
            FPassThroughLimits = { LimitedPassThrough, -1 };
    }

    // The comparison comes before the new data are stored. OBD maps read from another controller
    // must not remain on show as if they belonged to this one.
    if (!ActiveBlock.SameIdentity(data + TIdentyfikacjaSterownika::Identity)) {
        for (auto& page : ObdMaps)
            page.fill(0);
        NotifyOwner(ceMapsChanged, 0, 0);
    }

    TIdentyfikacjaSterownika& block = Second ? SecondBlock : FirstBlock;
    // A short identification replaces the beginning of the block, and the rest keeps its earlier
    // content.
    std::memcpy(block.Data(), data, std::min<std::uint32_t>(dataLength, TIdentyfikacjaSterownika::Size));
    // A running upload may claim the identification for itself. The block is stored by then, but
    // device kinds, stage and evaluation stay untouched.
    if (FUpload.ContinueOnIdentification(Packet, Length))
        return;

    const bool withObd = data[TIdentyfikacjaSterownika::Variant] & 2;
    const bool master = data[TIdentyfikacjaSterownika::MasterBits] & 1;
    const bool normal = data[TIdentyfikacjaSterownika::Kind] == 0;
    FIdentified = true;
    // The kinds are added to, not replaced, so the replies of both controllers build one common
    // picture. A second controller with the OBD bit set and the master bit clear adds dkWithObd,
    // dkSlave and dkSlaveWithObd.
    if (normal) {
        FDeviceKinds[dkWithObd] |= withObd;
        FDeviceKinds[dkSlave] |= Second;
        FDeviceKinds[dkMaster] |= master;
        FDeviceKinds[dkStandard] |= !master && !Second;
        FDeviceKinds[dkSlaveWithObd] |= withObd && Second;
        FDeviceKinds[dkMasterWithObd] |= withObd && master;
        FDeviceKinds[dkStandardWithObd] |= withObd && !master && !Second;
    }

    // With a connection already under way this is a repeated identification, so the active block
    // and the injector mask are brought up to date for the owner.
    if (FConnectStage != 0) {
        SetActiveInfoBlock(true);
        FInjectorMask = ActiveBlock[TIdentyfikacjaSterownika::InjectorMask];
        NotifyOwner(ceIdentified, 0, 0);
    }
    // The second controller's reply adds its data but does not start the evaluation.
    if (!Second)
        EvaluateConnection();
}

void TSterownik::ProcessErrorListsReply(const std::uint8_t* Data, std::uint32_t Length)
{
    ParseErrorLists(Data, Length);
    NotifyOwner(ceErrorListsRead, 0, 0);
    SetConnectStage(4);
    // The length test guards Data[3]. The maximum lifts the step from 0 to 1 but leaves a 2 alone,
    // so the reset of setting 247 in ProcessLiveReply is not started again.
    if (Length > 3 && (Data[3] & 8) && Settings[247] != 0 && FCaps.IsHardwareCode20AndHw83())
        FPage247Step = std::max(FPage247Step, 1);
}

// The controller's row width comes from the active identification block and may differ from the
// image's MapWidth, so a map can be laid correctly only once that block is filled.
void TSterownik::LayMap(std::uint8_t* Page, const std::uint8_t* Data, std::uint32_t Length, std::uint8_t Fill)
{
    MyMemory::copyvec(Page, MapSize, MapWidth, Data, Length, ActiveBlock[TIdentyfikacjaSterownika::MapRowWidth], 0,
        Fill);
}

// Lays one page of controller memory into its image. The message carries the area in its high half
// and the page in its low half: 0x61 is area 6, page 1.
void TSterownik::ProcessReadReply(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length)
{
    const int area = Message >> 4;
    const int page = Message & 15;
    const TAreaReply& expected = ReadReplies[area];
    if (page > expected.LastPage || Length < expected.MinLength || Length > expected.MaxLength) {
        if (expected.LastPage >= 0)
            LogIgnored(page > expected.LastPage ? "strona" : "długość", Data - HeaderSize, Length + HeaderSize);
        return;
    }
    // Like the settings, an edited map, table or multiplier must not be
    // overwritten by an older read while its write waits.
    const bool edited = area == 4 || area == 10 || area == 11 || (area == 9 && page != 6 && page != 7);
    // The reply is dropped whole, so it neither raises the connection stage nor notifies the
    // owner.
    if (edited && IsAreaWriteQueued(static_cast<std::uint8_t>(area)))
        return;

    switch (area) {
    case 1:
        if (page == 0)
            std::memcpy(FreezeFrameArea.data(), Data, std::min<std::size_t>(Length, FreezeFrameArea.size()));
        FVehicle.RebuildFreezeFrameList();
        NotifyOwner(ceFreezeFrames, 0, 0);
        break;
    case 3:
        LayMap(ObdMaps[page].data(), Data, Length, 0);
        // The lowest page bit picks the array element and the rest picks the bit. Page 3 sets bit
        // 1 of element 1, page 2 sets bit 1 of element 0.
        FMapReceived[page & 1] |= static_cast<std::uint8_t>(1u << (page >> 1));
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    case 4:
        // Corrections are filled with 100 where the maps get 0.
        LayMap(Bank2Correction.data(), Data, Length, 100);
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    case 5:
        // The stage rises before the length test, so a short history does not hold up the
        // connection. TakeHistoryArea gets no length and therefore needs the full area.
        SetConnectStage(6);
        if (Length < HistoryArea.size())
            break;
        FHistory.TakeHistoryArea(Data);
        NotifyOwner(ceHistoryRead, 0, 0);
        break;
    case 6: {
        // Pages lie 256 bytes apart, so page 2 starts at 512. The cut to 256 keeps a long reply
        // out of the next page.
        std::memcpy(Limits.data() + page * 256, Data, std::min<std::uint32_t>(Length, 256));
        const int pages = ActiveBlock[TIdentyfikacjaSterownika::LimitPages];
        if (page == 0) {
            // Page 0 leads the chain. With three limit pages it asks for pages 1 and 2 and then
            // the settings, so the limits are requested ahead of the settings.
            SetConnectStage(2);
            if (pages <= 4)
                for (int p = 1; p < pages; ++p)
                    SendRequest(6, static_cast<std::uint8_t>(p));
            RequestSettings();
        }
        // The fix-up waits for the last page. With more than four pages announced the others are
        // not requested, so page 0 alone has to trigger it.
        if (page == pages - 1 || (page == 0 && pages > 4))
            FixupSettingsImage();
        break;
    }
    case 7:
        if (page == 0)
            std::memcpy(VehicleBlock.data(), Data, std::min<std::size_t>(Length, VehicleBlock.size()));
        FVehicle.ParseVehicleInfo();
        NotifyOwner(ceVehicleInfoRead, 0, 0);
        SetConnectStage(5);
        break;
    case 8:
        ProcessSettingsReply(Data, Length);
        break;
    case 9:
        // Both refuel log copies take a fixed 256 bytes, so a shorter reply would make them read
        // past the packet.
        if ((page == 6 || page == 7) && Length < RefuelLogPage)
            break;
        // The log comes in two halves. Page 6 stores the first and asks for page 7, and the state
        // is judged once both are in the buffer.
        if (page == 6) {
            FRefuelLogState = 1;
            FRefuelLogBusy = false;
            std::memcpy(RefuelLog.data(), Data, RefuelLogPage);
            SendRequest(9, 7);
        } else if (page == 7) {
            std::memcpy(RefuelLog.data() + RefuelLogPage, Data, RefuelLogPage);
            if (MyMemory::ismemempty(RefuelLog.data(), RefuelLog.size()))
                FRefuelLogState = 1;
            else if (MyMemory::ismemempty(RefuelLog.data(), RefuelLog.size(), true))
                FRefuelLogState = -1;
            else
                FRefuelLogState = 0;
            FRefuelLogBusy = false;
            NotifyOwner(ceRefuelLogRead, 0, 0);
        } else {
            // The remaining pages share one buffer and are written to its start, so a later page
            // replaces an earlier one.
            std::memcpy(CorrectionBuffer.data(), Data, std::min<std::size_t>(Length, CorrectionBuffer.size()));
        }
        break;
    case 10:
        LayMap(Bank1Correction.data(), Data, Length, 100);
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    case 11:
        SetConnectStage(9);
        std::memcpy(Multiplier.data(), Data, std::min<std::size_t>(Length, Multiplier.size()));
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    case 12:
        SetConnectStage(7);
        // Clearing first keeps cells of the previous map from surviving where the new data do not
        // reach. The maximum is worked out after the map is laid, since it depends on the cells.
        PetrolMap.fill(0);
        LayMap(PetrolMap.data(), Data, Length, 0);
        FMaps.UpdateMapMaximum();
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    case 13:
        SetConnectStage(8);
        GasMap.fill(0);
        LayMap(GasMap.data(), Data, Length, 0);
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    default:
        break;
    }
}

// Takes over a settings block read from the controller unless newer traffic for it is queued. The
// first block of a connection also starts the remaining reads.
void TSterownik::ProcessSettingsReply(const std::uint8_t* Data, std::uint32_t Length)
{
    // An older read must not overwrite a value just edited: the queued read
    // or write of the block decides. When only writes wait, nothing else
    // would bring the block back, and a first read would chain nothing:
    // the block is asked for again behind them.
    if (IsSettingsTrafficQueued()) {
        // The read being answered still counts as current, so RequestSettings would see it and
        // refuse. Hence the check looks at waiting items alone and the request is sent directly.
        if (!IsSettingsReadWaiting())
            SendRequest(8, 0);
        return;
    }
    // This has to be noted here, because SetConnectStage(3) at the end makes the test false.
    const bool first = FConnectStage < 3;
    std::memcpy(Settings.data(), Data, std::min<std::size_t>(Length, Settings.size()));
    // Both copies are equal right after a read, so later differences come from edits.
    ReferenceSettings = Settings;
    if (first)
        BuildInjectorLists();
    FObd.LoadControllerDtcList();
    UpdateSettingsAvailability();
    NotifyOwner(ceSettingsRead, 0, 0);
    if (first)
        ChainFirstSettingsReads();
    // ProcessNotification sets this flag when it handles message 3. It is cleared before the owner
    // is told, so one restart gives one event.
    if (FReReadAfterBoot) {
        FReReadAfterBoot = false;
        NotifyOwner(ceSettingsAfterRestart, 0, 0);
    }
    SetConnectStage(3);
}

// Queues what the connection still needs. The order matters to the stages: if replies come in this
// order, history has set stage 6 before the error lists report 4, which SetConnectStage then
// ignores. Live data come last and end the procedure with stage 10.
void TSterownik::ChainFirstSettingsReads()
{
    SendRequest(7, 0);
    SendRequest(5, 0);
    RequestErrorLists();
    SendRequest(12, 0);
    SendRequest(13, 0);
    SendRequest(11, 0);
    RequestRefuelLog();
    FMaps.RequestRpmCorrectionMaps();
    if (FCaps.HasObdMaps())
        FMaps.RequestObdMaps();
    PollLiveData();
}

// Strikes a write off the list of unconfirmed ones. It is called for late replies during
// connecting too, since those writes did reach the controller.
void TSterownik::ConfirmWrite(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length)
{
    constexpr std::uint8_t Addressed = 15;
    if ((Message & 15) != Addressed) {
        // A whole page's write.
        FUnwrittenWrites.Confirmed(2, Message, 0);
        return;
    }
    // An addressed write can be matched only by its address, so a reply without both bytes
    // confirms nothing.
    if (Length < 2)
        return;
    // The address is sent low byte first: F7 00 means 247.
    const std::uint32_t written = Data[0] | Data[1] << 8;
    FUnwrittenWrites.Confirmed(2, Message, written);
}

void TSterownik::ProcessWriteReply(std::uint16_t Identity, const std::uint8_t* Data, std::uint32_t Length)
{
    const std::uint8_t message = static_cast<std::uint8_t>(Identity >> 8);
    // 48 is area 3, page 0, so replies for areas 0 to 2 end here without confirming anything.
    if (message < 48)
        return;
    ConfirmWrite(message, Data, Length);
    const int area = message >> 4;
    switch (area) {
    case 3:
    case 4:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        FArchives.CountArchiveWrite(Identity);
        break;
    case 5:
        // The history is read back after its write, so the image shows what the controller now
        // holds.
        SendRequest(5, 0);
        break;
    case 7:
        FArchives.CountArchiveWrite(Identity);
        FHistory.AddHistoryRecord(5);
        break;
    case 8:
        FArchives.CountArchiveWrite(Identity);
        FHistory.AddHistoryRecord(1);
        // The OBD side needs the full 16-bit address. A reply of one byte skips it but still
        // reaches the follow-ups below.
        if (Length >= 2)
            FObd.SettingsWriteAnswered(1, static_cast<std::int32_t>(Data[0] | Data[1] << 8));
        if (Length >= 1) {
            const std::uint8_t offset = Data[0];
            if (offset == 1 || offset == 179)
                SendInjectorMask(255);
            else if (offset >= 15 && offset <= 19)
                NotifyOwner(ceGasLevelSettingsWritten, 0, 0);
            else if (offset == 247)
                RequestSettings();
            else if (offset == TUnconfirmedLock::Address) {
                // The lock is marked confirmed before the settings are asked for again.
                FUnconfirmedLock.Confirmed();
                RequestSettings();
            }
        }
        break;
    default:
        break;
    }
}

// Handles one live frame: checks its session, compares the status bits with the last frame, parses
// it, tidies the record and then informs the owner.
void TSterownik::ProcessLiveReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (ActiveBlock.IsBootLoader())
        return;
    // A frame of another session is no live value of this connection, late
    // from the one before or from a controller that started anew.
    if (Length > HeaderSize && Packet[HeaderSize] != static_cast<std::uint8_t>(FSessionNumber)) {
        // The restart also replaces the rest of the handling, so nothing of the foreign frame
        // reaches LiveRecord.
        ReportSessionMismatch(Packet[HeaderSize]);
        StartConnectProcedure(false, true);
        return;
    }
    // Both words are formed before ProcessLiveData runs, while LiveRecord can still supply the
    // earlier status for the comparisons below.
    const std::uint16_t word = static_cast<std::uint16_t>(ByteAt(Packet, Length, 8) | ByteAt(Packet, Length, 9) << 8);
    const std::uint16_t previousWord = static_cast<std::uint16_t>(LiveRecord[8] | LiveRecord[9] << 8);

    // Reacts to bit 1 of byte 9 going from set to clear, and only in frames whose byte 7 is at
    // least 2.
    if (ByteAt(Packet, Length, 7) >= 2 && (LiveRecord[9] & 2) && !(ByteAt(Packet, Length, 9) & 2))
        FRefuelling = true;
    // The flag stays set over further frames while the status is busy, as with code 252, or code
    // 250 with both 0x30 bits set. RequestRefuelLog clears it, so one falling edge leads to one
    // request.
    if (FRefuelling) {
        const std::uint8_t code = ByteAt(Packet, Length, 10);
        const bool busy = code == 252 || (code == 250 && (ByteAt(Packet, Length, 11) & 0x30) == 0x30);
        if (!busy)
            RequestRefuelLog();
    }
    // AdvanceOperatingTime uses 0x0002 to choose the counter and 0x0800 to let it run. When either
    // changes, the locally advanced time is replaced by a fresh identification.
    if (FPageRefreshMode == 2 && ((word ^ previousWord) & 0x0802))
        ReidentifySelected();
    FStatusBit13Changed = (word ^ previousWord) & 0x2000;

    ProcessLiveData(Packet, Length);

    // The two code conditions exclude each other, so the result is the status value, the injector
    // mask or 0.
    FStatusIndication[1]
        = static_cast<std::uint8_t>(((FStatusCode == 13 || FStatusCode == 21 || FStatusCode == 30) ? FStatusValue : 0)
            | (FStatusCode == 253 ? FInjectorMask : 0));

    // The step moves on before the ignition is tested, so a single frame decides whether setting
    // 247 is cleared. The reply to that write makes ProcessWriteReply read the settings again.
    if (FPage247Step == 1) {
        FPage247Step = 2;
        if (FIgnition == 0) {
            Settings[247] = 0;
            WriteSettingsBytes(247, 1);
            NotifyOwner(ceSettingsWrittenOnce, 0, 0);
        }
    }

    // The owner gets a pointer to LiveRecord itself, so the record must be finished before the
    // notification.
    FixupLiveRecord();
    SetConnectStage(10);
    NotifyOwner(ceLiveData, reinterpret_cast<std::intptr_t>(LiveRecord.data()), LiveRecordSize);
    // Copied after the notification, so that during it element 0 still holds the previous frame's
    // indication beside the new one.
    FStatusIndication[0] = FStatusIndication[1];
    FRefreshFlags |= 2;
}

// Replaces parts of the record with values from the OBD side. The tail is cleared first, before
// bytes 126 and 127 are filled in.
void TSterownik::FixupLiveRecord()
{
    std::fill(LiveRecord.begin() + LiveRecordKeptFrom, LiveRecord.end(), 0);
    if (FObd.Mode == 0) {
        // Without an OBD mode the first four bytes get 0x80, and the status and PID 3 bytes below
        // are not touched.
        std::fill_n(LiveRecord.begin(), 4, 0x80);
        return;
    }
    // Bytes 0 to 3 come from PIDs 6 to 9, and a PID that is not there gives 0.
    for (int i = 0; i < 4; ++i) {
        const TPidObd* pid = FObd.Pid(6 + i);
        LiveRecord[i] = static_cast<std::uint8_t>(pid ? pid->GetRawValue(0, 0, false) : 0);
    }
    const std::int32_t statusValues[2] = { FObd.StatusByte3, FObd.StatusByte4 };
    // A status whose low byte is 0 leaves the value already in the record.
    for (int i = 0; i < 2; ++i)
        if (statusValues[i] & 0xFF)
            LiveRecord[4 + i] = static_cast<std::uint8_t>(statusValues[i]);
    if (const TPidObd* pid = FObd.Pid(3)) {
        LiveRecord[126] = static_cast<std::uint8_t>(pid->GetRawValue(1, 1, false));
        LiveRecord[127] = static_cast<std::uint8_t>(pid->GetRawValue(1, 0, false));
    }
}

void TSterownik::ReportSessionMismatch(std::uint8_t Received)
{
    if (!HasLogHandler())
        return;
    LogText(QStringLiteral("Sesja ustawiona - 0x") + Hex2(FSessionNumber) + QStringLiteral(" Sesja odczytana - 0x")
            + Hex2(Received),
        ColourBlue);
    Log("\n\nSesja nie zgodna - ponowne połączenie\n\n", ColourRed);
}

void TSterownik::ProcessNotification(std::uint8_t Message, const std::uint8_t* Data, std::uint32_t Length)
{
    switch (Message) {
    case 2:
        if (Length < 1)
            return;
        // Member and identification block are changed together, because ProcessIdentification
        // reloads the member from the active block.
        FInjectorMask = Data[0];
        ActiveBlock[TIdentyfikacjaSterownika::InjectorMask] = Data[0];
        NotifyOwner(ceInjectorMaskAcknowledged, 0, 0);
        break;
    case 3:
        FHistory.AddHistoryRecord(3);
        // Set before the settings are requested, so that their reply raises
        // ceSettingsAfterRestart.
        FReReadAfterBoot = true;
        FInjectorMask = 255;
        RequestSettings();
        SendRequest(11, 0);
        break;
    case 6:
        SendRequest(12, 0);
        break;
    case 7:
        SendRequest(13, 0);
        break;
    case 9:
        FHistory.AddHistoryRecord(2);
        RequestErrorLists();
        break;
    case 14:
        RequestSettings();
        break;
    case 16:
        FMaps.RequestRpmCorrectionMaps();
        break;
    case 18:
        SendRequest(5, 0);
        break;
    case 22:
    case 23: {
        // Message 22 clears pages 0 and 2, message 23 pages 1 and 3, the same pairing by lowest
        // page bit as in FMapReceived.
        const int first = Message == 22 ? 0 : 1;
        ObdMaps[first].fill(0);
        ObdMaps[first + 2].fill(0);
        NotifyOwner(ceMapsChanged, 0, 0);
        break;
    }
    default:
        break;
    }
}
