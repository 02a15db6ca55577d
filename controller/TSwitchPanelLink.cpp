// The switch-panel link, sending side: the panel's session, keep-alive,
// lights and sounds with their rate limits, the display composed from a gas
// level or the controller's status word, and the panel's blocks read and
// written with the local copies kept in step.
#include "controller/TSwitchPanelLink.h"

#include "controller/TDeviceChannel.h"
#include "controller/TFirmwareUpload.h"
#include "controller/TNamedWrite.h"
#include "controller/TSwitchPanelHost.h"
#include "controller/switch/TSwitchKind.h"
#include "foundation/SwitchLights.h"
#include "link/TMorvConnection.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

using namespace MorvDeviceDef;

namespace {

constexpr std::uint32_t DefaultTimeOut = TDeviceChannel::DefaultTimeOut;
constexpr std::uint8_t PC = 1;
constexpr std::uint8_t Panel = 4;
constexpr std::uint8_t MsgRestore = 4, MsgSession = 5, MsgKeepAlive = 7, MsgBlock = 8, MsgLights = 127, MsgSound = 128,
                       MsgFrame = 129;
constexpr std::uint64_t SessionInterval = 5000;
constexpr std::uint64_t KeepAliveInterval = 450;
constexpr std::uint64_t LightInterval = 1950;
constexpr std::uint32_t ShortBlockSize = 2;
constexpr int IntroByte = 67;
// A write packet this long or shorter goes whole through any controller; a
// lost one is tried once more.
constexpr std::uint32_t RetriedWrite = 80;

} // namespace

TSwitchPanelLink::TSwitchPanelLink(TDeviceChannel& Channel, TSwitchPanelHost& Host, const TSwitchKind& Kind,
    TFirmwareUpload& Upload)
    : FChannel(Channel)
    , FHost(Host)
    , FKind(Kind)
    , FUpload(Upload)
{
    Records[0] = { 0, { 110, 91, 67, 44, 34, 34 }, { 0xFFFF, 0xFFFF } };
    // Words[0] of this record is what BlockIndex() returns; 0xFFFF means that no block is chosen
    // yet.
    Records[1] = { 1, { 81, 81, 23, 24, 34, 34 }, { 0xFFFF, 0xFFFF } };
}

// Asks the panel for a new session. False means only that nothing was sent, which is also the
// normal result while the panel is online or the last request is under 5000 ms old. Force skips
// those two checks, but not the one for a request already queued.
bool TSwitchPanelLink::Session(bool Force, std::uint32_t TimeOut, std::uint32_t Retries, bool ClearCopy)
{
    const std::uint64_t now = FChannel.Now();
    if (!Force && (FOnline || (FSessionTime != 0 && now - FSessionTime < SessionInterval)))
        return false;
    // A session request waiting or on its way: its answer is still to come.
    if (FChannel.Link() == nullptr || FChannel.IsCommandQueued(Panel, MsgSession))
        return false;
    const std::uint32_t random = RandomNumber ? RandomNumber() : QRandomGenerator::global()->generate();
    // The number falls in 1 to 254: a random 253 gives 254 and 254 gives 1. Zero is kept out
    // because ClearInfo() uses it for no session. The number is not stored here; FSession takes it
    // from the panel's answer in ProcessPacket().
    const auto session = static_cast<std::uint8_t>(random % 254 + 1);
    if (!FChannel.SendDeviceCommand(Panel, MsgSession, TimeOut, Retries, true, PC, session))
        return false;
    // The copies are dropped only once the request is accepted, so a failed send leaves the known
    // panel data in place.
    if (ClearCopy)
        ClearInfo();
    FSessionTime = now;
    return true;
}

bool TSwitchPanelLink::StartSession(bool Force, std::uint32_t Retries)
{
    return Session(Force, DefaultTimeOut, Retries, true);
}

void TSwitchPanelLink::ClearInfo()
{
    Info.fill(0);
    Identity.fill(0);
    // ProcessPacket() takes a zero in this byte as a finding about the panel, so a cleared copy
    // must hold something else here.
    Info[53] = 255;
    FSession = 0;
}

std::uint32_t TSwitchPanelLink::FirmwareDate() const
{
    // Identity bytes 24, 3 and 9 give 2024 * 10000 + 300 + 9 = 20240309. A cleared identity gives
    // 20000000, not 0.
    return (2000u + Identity[5]) * 10000u + Identity[6] * 100u + Identity[7];
}

bool TSwitchPanelLink::KeepAlive(bool Force)
{
    const std::uint64_t now = FChannel.Now();
    // When nothing is due the result tells whether the link is valid, so a caller can't read true
    // as a packet sent. A stored time of 0 means due at once; ProcessReplyLoss() sets it so after
    // a final loss.
    if (!Force && FKeepAliveTime != 0 && now - FKeepAliveTime < KeepAliveInterval)
        return FChannel.IsLinkValid();
    if (!FChannel.SendDeviceCommand(Panel, MsgKeepAlive, DefaultTimeOut, 0, true, PC, 0))
        return false;
    // The time moves only after a successful send, so a failed keep-alive is tried again at the
    // next call.
    FKeepAliveTime = now;
    return true;
}

bool TSwitchPanelLink::PlaySound(std::uint8_t Sound)
{
    return FChannel.Link() != nullptr
        && FChannel.SendDevicePacket(Panel, MsgSound, &Sound, 1,
            FChannel.Link()->CalculateTxTimeOut(21) + DefaultTimeOut, 1, true, PC, 0);
}

bool TSwitchPanelLink::SetLights(const std::uint8_t* State, bool Force)
{
    const std::uint64_t now = FChannel.Now();
    // A caller may pass the stored state itself to repeat it; that never counts as a change.
    const bool changed = State != FLastState.data() && std::memcmp(State, FLastState.data(), SwitchLightStateSize) != 0;
    // A changed state goes at once, an unchanged one only every 1950 ms: the same lights sent at
    // 1000 are held back at 2900 and repeated from 2950.
    if (!(Force || FLightTime == 0 || now - FLightTime >= LightInterval || changed))
        return FChannel.IsLinkValid();
    if (FChannel.Link() == nullptr
        || !FChannel.SendDevicePacket(Panel, MsgLights, State, SwitchLightStateSize,
            FChannel.Link()->CalculateTxTimeOut(27) + DefaultTimeOut, 1, true, PC, 0))
        return false;
    // memmove, because State may point at FLastState itself.
    std::memmove(FLastState.data(), State, SwitchLightStateSize);
    FLightTime = now;
    return true;
}

bool TSwitchPanelLink::SetLightFrame(const std::uint8_t* Frame, bool Force)
{
    const std::uint64_t now = FChannel.Now();
    const bool changed = Frame != FLastFrame.data() && std::memcmp(Frame, FLastFrame.data(), SwitchLightFrameSize) != 0;
    // A frame also does the work of a keep-alive, so it is due when either timer has run out. As
    // both are restarted together below, an unchanged frame is in effect repeated every 450 ms.
    if (!(Force || FKeepAliveTime == 0 || FLightTime == 0 || now - FKeepAliveTime >= KeepAliveInterval
            || now - FLightTime >= LightInterval || changed))
        return FChannel.IsLinkValid();
    if (FChannel.Link() == nullptr
        || !FChannel.SendDevicePacket(Panel, MsgFrame, Frame, SwitchLightFrameSize,
            FChannel.Link()->CalculateTxTimeOut(23) + DefaultTimeOut, 1, true, PC, 0))
        return false;
    std::memmove(FLastFrame.data(), Frame, SwitchLightFrameSize);
    FLightTime = FKeepAliveTime = now;
    return true;
}

bool TSwitchPanelLink::SendLightState(const std::uint8_t* State, std::uint8_t Sound, bool KeepAliveFirst, bool Force)
{
    // Keep-alive and sound are sent ahead of the lights and their results are dropped; only the
    // outcome of the lights is returned.
    if (KeepAliveFirst && !FHost.IsCalibrating() && FKind.CanDriveDigitalPanel())
        KeepAlive(false);
    if (Sound != 0)
        PlaySound(Sound);
    return SetLights(State, Force);
}

bool TSwitchPanelLink::SendDisplay(const std::uint8_t* Frame, const std::uint8_t* State, bool KeepAliveFirst,
    bool Force)
{
    if (FKind.SupportsSwitchLightFrame())
        return SetLightFrame(Frame, Force);
    // The low four bits of the frame's third byte hold the sound. A panel that takes no frames
    // gets it as a packet of its own.
    return SendLightState(State, Frame[2] & 0x0F, KeepAliveFirst, Force);
}

bool TSwitchPanelLink::SendLevelDisplay(std::uint8_t Level, bool On, bool A, bool B, bool C, bool Flag,
    std::uint8_t Sound, bool KeepAliveFirst, bool Force)
{
    // The display is kept off the bus while a firmware upload runs; SendStatusFrame(), LightTest()
    // and PlayPanelSound() hold to the same rule.
    if (!FKind.HasDigitalPanel() || FUpload.IsRunning())
        return false;
    std::array<std::uint8_t, SwitchLightFrameSize> frame{};
    std::array<std::uint8_t, SwitchLightStateSize> state{};
    // Both forms are always built, the switch's own first and the other converted from it, because
    // SendDisplay() chooses between them by a different property of the switch. The sound must be
    // in the frame on either path, since SendDisplay() reads it from there.
    if (FKind.UsesSwitchLightFrames()) {
        MakeSwitchLightFrame(frame, Level, On, A, B, C, Flag, Sound);
        SwitchLightStateFromFrame(state, frame);
    } else {
        MakeSwitchLightState(state, Level, On, A, B, C, Flag);
        SwitchLightFrameFromState(frame, state, Sound);
    }
    return SendDisplay(frame.data(), state.data(), KeepAliveFirst, Force);
}

bool TSwitchPanelLink::SendStatusFrame(std::uint16_t Status, std::uint8_t Level, std::uint8_t Sound,
    bool KeepAliveFirst, bool P, bool Q, bool Force)
{
    if (!FKind.HasDigitalPanel() || FUpload.IsRunning())
        return false;
    std::array<std::uint8_t, SwitchLightFrameSize> frame{};
    std::array<std::uint8_t, SwitchLightStateSize> state{};
    if (FKind.UsesSwitchLightFrames()) {
        SwitchLightFrameFromStatus(frame, Status, Level, Sound, P, Q);
        SwitchLightStateFromFrame(state, frame);
    } else {
        SwitchLightStateFromStatus(state, Status, Level, P, Q);
        SwitchLightFrameFromState(frame, state, Sound);
    }
    return SendDisplay(frame.data(), state.data(), KeepAliveFirst, Force);
}

bool TSwitchPanelLink::SendLevel(std::uint8_t Level, bool On, bool A, std::uint8_t Sound, bool Force)
{
    // KeepAliveFirst is the public member here; in the neighbouring methods a parameter of the
    // same name hides it.
    return SendLevelDisplay(Level, On, A, false, false, false, Sound, KeepAliveFirst, Force);
}

bool TSwitchPanelLink::LevelTestStep(int Level)
{
    // Levels outside 1 to 5 are refused before the narrowing cast, which would otherwise turn 257
    // into 1.
    return FKind.IsDigitalPanelActive() && Level >= 1 && Level <= 5
        && SendLevel(static_cast<std::uint8_t>(Level), true, false, 1, true);
}

bool TSwitchPanelLink::SendStatus(std::uint8_t Sound, bool WithErrors, bool KeepAliveFirst, bool P, bool Q, bool Force)
{
    std::uint16_t word = FHost.SwitchPanelStatusWord();
    // Clears bits 5 and 6, the error flags, and keeps the rest: 0x0165 becomes 0x0105.
    if (!WithErrors)
        word &= ~std::uint16_t(0x60);
    return SendStatusFrame(word, FHost.PanelDisplayLevel(), Sound, KeepAliveFirst, P, Q, Force);
}

bool TSwitchPanelLink::LightTest()
{
    static constexpr std::uint8_t AllOn[SwitchLightStateSize] = { 0x11, 0x11, 0x00, 0x11, 0x11, 0x01, 0x00 };
    // SetLights() remembers this pattern as the last state, so the next ordinary display differs
    // from it and goes out without waiting for the interval.
    return FKind.HasDigitalPanel() && !FUpload.IsRunning() && SetLights(AllOn, true);
}

bool TSwitchPanelLink::PlayPanelSound(std::uint8_t Sound)
{
    return FKind.HasDigitalPanel() && !FUpload.IsRunning() && PlaySound(Sound);
}

bool TSwitchPanelLink::RequestBlock(bool WithOffset)
{
    if (FChannel.Link() == nullptr)
        return false;
    // The expected answer size serves only to reckon the time-out. Any index but 0, an unchosen
    // block included, counts as the long block.
    const std::uint32_t size = BlockIndex() == 0 ? 4 : 231;
    static constexpr std::uint8_t StartOffset[2] = { 0, 0 };
    // The two request forms get differently laid out answers: without an offset the whole block
    // comes at once, with one it comes in pieces from offset 0. ProcessBlockData() tells them
    // apart by the request's length.
    return FChannel.SendDevicePacket(Panel, MsgBlock, WithOffset ? StartOffset : nullptr, WithOffset ? 2 : 0,
        FChannel.Link()->CalculateTxTimeOut(size) + DefaultTimeOut, 1, true, PC, 0);
}

bool TSwitchPanelLink::ReadBlock()
{
    const std::int32_t size = BlockIndex() == 0 ? 4 : 231;
    const std::int32_t limit = FChannel.PassThroughLimit(1);
    // A limit of -1 means none, and the block is asked for whole. With a limit of 80 the long
    // block needs 231 + 10 and is read in pieces, while the short one needs 14 and still comes
    // whole.
    return RequestBlock(limit != -1 && limit < size + 10);
}

bool TSwitchPanelLink::RestoreFactorySettings(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    // The order matters: the block is requested after the restore command is queued, and not at
    // all if that fails.
    return write.CanSend() && FChannel.SendDeviceCommand(Panel, MsgRestore, DefaultTimeOut, 1, true, PC, 0)
        && RequestBlock(BlockIndex() != 0xFFFF);
}

void TSwitchPanelLink::WriteBlock(std::uint32_t Offset, const std::uint8_t* Data, std::uint32_t Count,
    std::uint32_t Chunk)
{
    if (Data == nullptr || Count == 0 || !FKind.HasDigitalPanel())
        return;
    // A piece of 0 bytes would never advance the loop below.
    Chunk = std::max<std::uint32_t>(Chunk, 1);
    std::uint32_t offset = Offset;
    for (std::uint32_t done = 0; done < Count;) {
        // With Count 200 and Chunk 68 the pieces are 68, 68 and 64 bytes. Each packet is 12 bytes
        // longer than its data, so a piece of 68 just meets the 80-byte bound for a retry.
        const std::uint32_t n = std::min(Chunk, Count - done);
        TTxQueItem* item;
        std::uint8_t* header;
        const bool leadIn = FChannel.QueueDevicePacket(item, header, n + 12, Panel, MsgBlock, PC, 0);
        if (item == nullptr || header == nullptr)
            return;
        if (n + 12 <= RetriedWrite)
            item->Retries = 1;
        // The offset goes low byte first, as WriteOffset() on the receiving side reads it back.
        header[10] = static_cast<std::uint8_t>(offset);
        header[11] = static_cast<std::uint8_t>(offset >> 8);
        std::memcpy(header + 12, Data + done, n);
        if (FChannel.FinishDevicePacket(*item, header, DefaultTimeOut, leadIn, true))
            FChannel.AwaitDeviceWrite(Panel, MsgBlock, offset, n);
        done += n;
        offset += n;
    }
    // The local copy shows the write before the panel has confirmed it. If a short write is
    // finally lost, ProcessReplyLoss() reads the block back.
    StoreBlock(Data, Count, BlockIndex(), Offset);
}

bool TSwitchPanelLink::WriteBytes(std::uint32_t Offset, const std::uint8_t* Data, std::uint32_t Count,
    const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    // A limit of 80 gives pieces of 68 data bytes. A limit of -1 becomes a huge unsigned number,
    // so the data go in one piece.
    WriteBlock(Offset, Data, Count, static_cast<std::uint32_t>(FChannel.PassThroughLimit(0)) - 12);
    return true;
}

bool TSwitchPanelLink::SetBrightness(std::uint8_t Value, const TWriteName& Name)
{
    ShortBlock[0] = Value;
    return WriteBytes(0, &ShortBlock[0], 1, Name);
}

bool TSwitchPanelLink::SetLoudness(std::uint8_t Value, const TWriteName& Name)
{
    ShortBlock[1] = Value;
    return WriteBytes(1, &ShortBlock[1], 1, Name);
}

bool TSwitchPanelLink::SetIntro(bool On, const TWriteName& Name)
{
    // Only the top bit is the intro switch; the lower seven belong to something else and are kept.
    // Switching on turns 0x25 into 0xA5.
    Settings[IntroByte] = static_cast<std::uint8_t>((Settings[IntroByte] & 0x7F) | (On ? 0x80 : 0));
    return WriteBytes(IntroByte, &Settings[IntroByte], 1, Name);
}

bool TSwitchPanelLink::WriteSettings(const TWriteName& Name)
{
    return WriteBytes(0, Settings.data(), SwitchSettingsSize, Name);
}

void TSwitchPanelLink::StoreBlock(const std::uint8_t* Data, std::uint32_t Count, std::int32_t Index,
    std::uint32_t Offset)
{
    // -1 asks for the block named by the panel's information, whose byte 4 counts from 1. An
    // unchosen index arrives from BlockIndex() as 65535, not -1, and is settled by size below.
    if (Index == -1)
        Index = Info[4] - 1;
    Records[1].Words[0] = static_cast<std::uint16_t>(Index);
    // With an unknown index the amount of data decides: a full settings block goes to Settings, 2
    // bytes or more to ShortBlock, and less is not stored. The record above keeps the index as
    // given.
    if (Index != 0 && Index != 1) {
        if (Count >= SwitchSettingsSize)
            Index = 1;
        else if (Count >= ShortBlockSize)
            Index = 0;
        else
            return;
    }
    std::uint8_t* block = Index == 0 ? ShortBlock.data() : Settings.data();
    const std::uint32_t size = Index == 0 ? ShortBlockSize : SwitchSettingsSize;
    // Clamping the offset first keeps the unsigned subtraction below from wrapping; an offset past
    // the end leaves n at 0.
    Offset = std::min(Offset, size);
    const std::uint32_t n = std::min(size - Offset, Count);
    if (Data == nullptr || n == 0)
        return;
    // The setters pass pointers into these same arrays, so source and target may be the same
    // bytes.
    std::memmove(block + Offset, Data, n);
    FChannel.NotifyOwner(cePanelData, 0, 0);
}
