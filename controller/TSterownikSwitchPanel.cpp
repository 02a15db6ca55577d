// The switch-panel link, sending side: the panel's session, keep-alive,
// lights and sounds with their rate limits, the display composed from a gas
// level or the controller's status word, and the panel's blocks read and
// written with the local copies kept in step.
#include "controller/TSterownik.h"

#include "foundation/SwitchLights.h"
#include "link/TMorvConnection.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

using namespace MorvDeviceDef;

namespace {

constexpr std::uint8_t PC = 1;
constexpr std::uint8_t Panel = 4;
constexpr std::uint8_t MsgSession = 5, MsgKeepAlive = 7, MsgBlock = 8, MsgLights = 127, MsgSound = 128, MsgFrame = 129;
constexpr std::uint64_t SessionInterval = 5000;
constexpr std::uint64_t KeepAliveInterval = 450;
constexpr std::uint64_t LightInterval = 1950;
constexpr std::uint32_t ShortBlockSize = 2;
constexpr int IntroByte = 67;
// A write packet this long or shorter goes whole through any controller; a
// lost one is tried once more.
constexpr std::uint32_t RetriedWrite = 80;

} // namespace

bool TSterownik::SwitchSession(bool Force, std::uint32_t TimeOut, std::uint32_t Retries, bool ClearCopy)
{
    const std::uint64_t now = Now();
    if (!Force && (FSwitchOnline || (FSwitchSessionTime != 0 && now - FSwitchSessionTime < SessionInterval)))
        return false;
    // A session request waiting or on its way: its answer is still to come.
    if (FLink == nullptr || IsCommandQueued(Panel, MsgSession))
        return false;
    const std::uint32_t random = RandomNumber ? RandomNumber() : QRandomGenerator::global()->generate();
    const auto session = static_cast<std::uint8_t>(random % 254 + 1);
    if (!SendDeviceCommand(Panel, MsgSession, TimeOut, Retries, true, PC, session))
        return false;
    if (ClearCopy)
        ClearSwitchPanelInfo();
    FSwitchSessionTime = now;
    return true;
}

bool TSterownik::StartSwitchSession(bool Force, std::uint32_t Retries)
{
    return SwitchSession(Force, DefaultTimeOut, Retries, true);
}

void TSterownik::ClearSwitchPanelInfo()
{
    SwitchPanelInfo.fill(0);
    SwitchPanelIdentity.fill(0);
    SwitchPanelInfo[53] = 255;
    FSwitchSession = 0;
}

std::uint32_t TSterownik::SwitchPanelFirmwareDate() const
{
    return (2000u + SwitchPanelIdentity[5]) * 10000u + SwitchPanelIdentity[6] * 100u + SwitchPanelIdentity[7];
}

bool TSterownik::SwitchKeepAlive(bool Force)
{
    const std::uint64_t now = Now();
    if (!Force && FSwitchKeepAliveTime != 0 && now - FSwitchKeepAliveTime < KeepAliveInterval)
        return IsLinkValid();
    if (!SendDeviceCommand(Panel, MsgKeepAlive, DefaultTimeOut, 0, true, PC, 0))
        return false;
    FSwitchKeepAliveTime = now;
    return true;
}

bool TSterownik::SwitchPlaySound(std::uint8_t Sound)
{
    return FLink != nullptr
        && SendDevicePacket(Panel, MsgSound, &Sound, 1, FLink->CalculateTxTimeOut(21) + DefaultTimeOut, 1, true, PC, 0);
}

bool TSterownik::SwitchSetLights(const std::uint8_t* State, bool Force)
{
    const std::uint64_t now = Now();
    const bool changed
        = State != FSwitchLastState.data() && std::memcmp(State, FSwitchLastState.data(), SwitchLightStateSize) != 0;
    if (!(Force || FSwitchLightTime == 0 || now - FSwitchLightTime >= LightInterval || changed))
        return IsLinkValid();
    if (FLink == nullptr
        || !SendDevicePacket(Panel, MsgLights, State, SwitchLightStateSize,
            FLink->CalculateTxTimeOut(27) + DefaultTimeOut, 1, true, PC, 0))
        return false;
    std::memmove(FSwitchLastState.data(), State, SwitchLightStateSize);
    FSwitchLightTime = now;
    return true;
}

bool TSterownik::SwitchSetLightFrame(const std::uint8_t* Frame, bool Force)
{
    const std::uint64_t now = Now();
    const bool changed
        = Frame != FSwitchLastFrame.data() && std::memcmp(Frame, FSwitchLastFrame.data(), SwitchLightFrameSize) != 0;
    if (!(Force || FSwitchKeepAliveTime == 0 || FSwitchLightTime == 0 || now - FSwitchKeepAliveTime >= KeepAliveInterval
            || now - FSwitchLightTime >= LightInterval || changed))
        return IsLinkValid();
    if (FLink == nullptr
        || !SendDevicePacket(Panel, MsgFrame, Frame, SwitchLightFrameSize,
            FLink->CalculateTxTimeOut(23) + DefaultTimeOut, 1, true, PC, 0))
        return false;
    std::memmove(FSwitchLastFrame.data(), Frame, SwitchLightFrameSize);
    FSwitchLightTime = FSwitchKeepAliveTime = now;
    return true;
}

bool TSterownik::SendSwitchLightState(const std::uint8_t* State, std::uint8_t Sound, bool KeepAliveFirst, bool Force)
{
    if (KeepAliveFirst && !Calibration.Calibrating && CanDriveDigitalPanel())
        SwitchKeepAlive(false);
    if (Sound != 0)
        SwitchPlaySound(Sound);
    return SwitchSetLights(State, Force);
}

bool TSterownik::SendSwitchDisplay(const std::uint8_t* Frame, const std::uint8_t* State, bool KeepAliveFirst,
    bool Force)
{
    if (SupportsSwitchLightFrame())
        return SwitchSetLightFrame(Frame, Force);
    return SendSwitchLightState(State, Frame[2] & 0x0F, KeepAliveFirst, Force);
}

bool TSterownik::SendSwitchPanelDisplay(std::uint8_t Level, bool On, bool A, bool B, bool C, bool Flag,
    std::uint8_t Sound, bool KeepAliveFirst, bool Force)
{
    if (!HasDigitalPanel() || IsUploadRunning())
        return false;
    std::array<std::uint8_t, SwitchLightFrameSize> frame{};
    std::array<std::uint8_t, SwitchLightStateSize> state{};
    if (UsesSwitchLightFrames()) {
        MakeSwitchLightFrame(frame, Level, On, A, B, C, Flag, Sound);
        SwitchLightStateFromFrame(state, frame);
    } else {
        MakeSwitchLightState(state, Level, On, A, B, C, Flag);
        SwitchLightFrameFromState(frame, state, Sound);
    }
    return SendSwitchDisplay(frame.data(), state.data(), KeepAliveFirst, Force);
}

bool TSterownik::SendSwitchPanelStatusFrame(std::uint16_t Status, std::uint8_t Level, std::uint8_t Sound,
    bool KeepAliveFirst, bool P, bool Q, bool Force)
{
    if (!HasDigitalPanel() || IsUploadRunning())
        return false;
    std::array<std::uint8_t, SwitchLightFrameSize> frame{};
    std::array<std::uint8_t, SwitchLightStateSize> state{};
    if (UsesSwitchLightFrames()) {
        SwitchLightFrameFromStatus(frame, Status, Level, Sound, P, Q);
        SwitchLightStateFromFrame(state, frame);
    } else {
        SwitchLightStateFromStatus(state, Status, Level, P, Q);
        SwitchLightFrameFromState(frame, state, Sound);
    }
    return SendSwitchDisplay(frame.data(), state.data(), KeepAliveFirst, Force);
}

bool TSterownik::SendSwitchPanelLevel(std::uint8_t Level, bool On, bool A, std::uint8_t Sound, bool Force)
{
    return SendSwitchPanelDisplay(Level, On, A, false, false, false, Sound, SwitchKeepAliveFirst, Force);
}

bool TSterownik::SwitchPanelLevelTestStep(int Level)
{
    return IsDigitalPanelActive() && Level >= 1 && Level <= 5
        && SendSwitchPanelLevel(static_cast<std::uint8_t>(Level), true, false, 1, true);
}

std::uint16_t TSterownik::SwitchPanelStatusWord() const
{
    return static_cast<std::uint16_t>(
        FLiveStatusWord | (ControllerErrors.empty() ? 0 : 32) | (ObdTroubleCodes.empty() ? 0 : 64));
}

bool TSterownik::SendSwitchPanelStatus(std::uint8_t Sound, bool WithErrors, bool KeepAliveFirst, bool P, bool Q,
    bool Force)
{
    std::uint16_t word = SwitchPanelStatusWord();
    if (!WithErrors)
        word &= ~std::uint16_t(0x60);
    return SendSwitchPanelStatusFrame(word, SwitchDisplayLevel, Sound, KeepAliveFirst, P, Q, Force);
}

bool TSterownik::SwitchPanelLightTest()
{
    static constexpr std::uint8_t AllOn[SwitchLightStateSize] = { 0x11, 0x11, 0x00, 0x11, 0x11, 0x01, 0x00 };
    return HasDigitalPanel() && !IsUploadRunning() && SwitchSetLights(AllOn, true);
}

bool TSterownik::PlaySwitchPanelSound(std::uint8_t Sound)
{
    return HasDigitalPanel() && !IsUploadRunning() && SwitchPlaySound(Sound);
}

bool TSterownik::RequestSwitchPanelBlock(bool WithOffset)
{
    if (FLink == nullptr)
        return false;
    const std::uint32_t size = SwitchPanelBlockIndex() == 0 ? 4 : 231;
    static constexpr std::uint8_t StartOffset[2] = { 0, 0 };
    return SendDevicePacket(Panel, MsgBlock, WithOffset ? StartOffset : nullptr, WithOffset ? 2 : 0,
        FLink->CalculateTxTimeOut(size) + DefaultTimeOut, 1, true, PC, 0);
}

bool TSterownik::ReadSwitchPanelBlock()
{
    const std::int32_t size = SwitchPanelBlockIndex() == 0 ? 4 : 231;
    const std::int32_t limit = FPassThroughLimits[1];
    return RequestSwitchPanelBlock(limit != -1 && limit < size + 10);
}

void TSterownik::WriteSwitchPanelBlock(std::uint32_t Offset, const std::uint8_t* Data, std::uint32_t Count,
    std::uint32_t Chunk)
{
    if (Data == nullptr || Count == 0 || !HasDigitalPanel())
        return;
    Chunk = std::max<std::uint32_t>(Chunk, 1);
    std::uint32_t offset = Offset;
    for (std::uint32_t done = 0; done < Count;) {
        const std::uint32_t n = std::min(Chunk, Count - done);
        TTxQueItem* item;
        std::uint8_t* header;
        const bool leadIn = QueueDevicePacket(item, header, n + 12, Panel, MsgBlock, PC, 0);
        if (item == nullptr || header == nullptr)
            return;
        if (n + 12 <= RetriedWrite)
            item->Retries = 1;
        header[10] = static_cast<std::uint8_t>(offset);
        header[11] = static_cast<std::uint8_t>(offset >> 8);
        std::memcpy(header + 12, Data + done, n);
        FinishDevicePacket(*item, header, DefaultTimeOut, leadIn, true);
        done += n;
        offset += n;
    }
    StoreSwitchPanelBlock(Data, Count, SwitchPanelBlockIndex(), Offset);
}

void TSterownik::WriteSwitchPanelBytes(std::uint32_t Offset, const std::uint8_t* Data, std::uint32_t Count)
{
    WriteSwitchPanelBlock(Offset, Data, Count, static_cast<std::uint32_t>(FPassThroughLimits[0]) - 12);
}

void TSterownik::SetSwitchPanelBrightness(std::uint8_t Value)
{
    SwitchShortBlock[0] = Value;
    WriteSwitchPanelBytes(0, &SwitchShortBlock[0], 1);
}

void TSterownik::SetSwitchPanelLoudness(std::uint8_t Value)
{
    SwitchShortBlock[1] = Value;
    WriteSwitchPanelBytes(1, &SwitchShortBlock[1], 1);
}

void TSterownik::SetSwitchPanelIntro(bool On)
{
    SwitchSettings[IntroByte] = static_cast<std::uint8_t>((SwitchSettings[IntroByte] & 0x7F) | (On ? 0x80 : 0));
    WriteSwitchPanelBytes(IntroByte, &SwitchSettings[IntroByte], 1);
}

void TSterownik::WriteSwitchPanelSettings()
{
    WriteSwitchPanelBytes(0, SwitchSettings.data(), SwitchSettingsSize);
}

void TSterownik::StoreSwitchPanelBlock(const std::uint8_t* Data, std::uint32_t Count, std::int32_t Index,
    std::uint32_t Offset)
{
    if (Index == -1)
        Index = SwitchPanelInfo[4] - 1;
    SwitchPanelRecords[1].Words[0] = static_cast<std::uint16_t>(Index);
    if (Index != 0 && Index != 1) {
        if (Count >= SwitchSettingsSize)
            Index = 1;
        else if (Count >= ShortBlockSize)
            Index = 0;
        else
            return;
    }
    std::uint8_t* block = Index == 0 ? SwitchShortBlock.data() : SwitchSettings.data();
    const std::uint32_t size = Index == 0 ? ShortBlockSize : SwitchSettingsSize;
    Offset = std::min(Offset, size);
    const std::uint32_t n = std::min(size - Offset, Count);
    if (Data == nullptr || n == 0)
        return;
    std::memmove(block + Offset, Data, n);
    NotifyOwner(cePanelData, 0, 0);
}
