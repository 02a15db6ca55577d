// Firmware uploads: the state of the upload in progress, its start towards
// the switch panel, its end, and the replies of the controller's and the OBD
// module's boot loaders that let each further block go.
#include "controller/TSterownik.h"

#include "foundation/MorvFirmImage.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/MorvPacketReply1_t_.h"
#include "link/MorvPacketReply2_t_.h"

#include <QDeadlineTimer>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr unsigned H1 = MorvPacketHeader1_t_::DataOffset;
constexpr std::uint32_t SwitchImageHead = 59;
constexpr std::uint32_t SwitchImageOverhead = SwitchImageHead + MorvDeviceDef::SwitchImageDigestSize;
constexpr unsigned ImageIdentifierOffset = 16;
constexpr std::uint8_t SwitchPanel = 4;
constexpr std::uint8_t ObdModuleType = 4;
constexpr std::uint8_t FirmwareBlock = 15;
constexpr std::uint8_t FirmwareMessage = 255;
constexpr std::uint8_t ObdFirmwareMessage = 242;
constexpr std::uint8_t ObdModuleContext = 6;
constexpr std::uint32_t MinObdIdentityPacket = 50;

std::uint16_t Identity1(const std::uint8_t* Packet)
{
    // The identity is little-endian: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(Packet[4] | Packet[5] << 8);
}

} // namespace

std::uint64_t TSterownik::Now() const
{
    // A clock set in TickCount takes precedence; without one, Qt's timer gives milliseconds.
    return TickCount ? TickCount() : static_cast<std::uint64_t>(QDeadlineTimer::current().deadline());
}

void TSterownik::PrepareFirmwareUpload(const QByteArray& Image, std::uint32_t Start, std::uint32_t End,
    std::uint32_t BlockSize, std::uint32_t Identifier, const TMorvPacketsMsg& Awaited)
{
    FUploadImage = Image;
    FUploadPosition = FUploadStart = Start;
    // The end is clamped to the image so that no block reads beyond the buffer: an end of 1200 on
    // a 1000-byte image becomes 1000. Position equal to start means that no block has gone out
    // yet.
    FUploadEnd = std::min<std::uint32_t>(End, static_cast<std::uint32_t>(Image.size()));
    FUploadBlockSize = BlockSize;
    FUploadIdentifier = Identifier;
    FUploadReply = Awaited;
}

bool TSterownik::StartFirmwareUpload(const QByteArray& Image, std::uint8_t Device)
{
    // Another upload in progress is left alone.
    if (IsUploadRunning())
        return false;
    const auto n = static_cast<std::uint32_t>(Image.size());
    // The subtraction is unsigned, so an image no larger than the overhead yields 0 instead of
    // wrapping round. The check below refuses a zero payload.
    const std::uint32_t payload = n > SwitchImageOverhead ? n - SwitchImageOverhead : 0;
    // One factor is widened to 64 bits first, as the product of two 16-bit values can exceed an
    // int.
    const std::uint64_t capacity = std::uint64_t(qFromLittleEndian<std::uint16_t>(SwitchPanelInfo.data() + 49))
        * qFromLittleEndian<std::uint16_t>(SwitchPanelInfo.data() + 51);
    // An image for another panel is refused before the panel leaves its
    // application, when the panel's identifier is known.
    const bool infoKnown = SwitchPanelInfo[53] != 255 && !IsFilledWith(SwitchPanelInfo.data(), 4, 0);
    // The length test comes before the read, which needs the four bytes from offset 16 to 19.
    const bool otherPanel = Device == SwitchPanel && infoKnown && n > ImageIdentifierOffset + 4
        && qFromLittleEndian<std::uint32_t>(Image.constData() + ImageIdentifierOffset)
            != qFromLittleEndian<std::uint32_t>(SwitchPanelInfo.data());
    bool ok = IsLinkValid() && MorvDeviceDef::CheckSwitchImageDigest(Image) && payload != 0 && payload <= capacity
        && !otherPanel;
    if (ok) {
        std::uint32_t blockSize = 0;
        // The smaller of the panel's block size and the pass-through limit less 10 wins: 256
        // against a limit of 138 gives blocks of 128.
        if (Device == SwitchPanel)
            blockSize = std::min<std::uint32_t>(qFromLittleEndian<std::uint16_t>(SwitchPanelInfo.data() + 49),
                static_cast<std::uint32_t>(FPassThroughLimits[0]) - 10);
        TMorvPacketsMsg awaited;
        awaited.Type = MorvPacketHeader2_t_::ProtocolIndex;
        static_cast<MorvPacketReply2_t_&>(awaited.Reply).Initialize(Device, 1);
        // The range sent starts after the head and leaves out as many bytes at the end as the
        // digest has. With a payload of 1000 it runs from 59 up to, but not including, 1059.
        PrepareFirmwareUpload(Image, SwitchImageHead, payload + SwitchImageHead, blockSize,
            qFromLittleEndian<std::uint32_t>(Image.constData() + ImageIdentifierOffset), awaited);
        ok = SendDeviceCommand(Device, 1, DefaultTimeOut, 2, true, 1, 0);
    }
    // After a refusal with no upload stored, position and end are both 0 and no event goes out. If
    // the command could not be sent, the state just prepared is cleared and its end reported.
    if (!ok)
        FinishFirmwareUpload();
    return ok;
}

void TSterownik::FinishFirmwareUpload()
{
    // Must be read before the reset, which sets both positions to 0.
    const bool unfinished = FUploadPosition < FUploadEnd;
    const TMorvPacketsMsg awaited = ResetUploadState();
    if (unfinished)
        ReportUploadEnd(awaited, usBrokenOff);
}

TMorvPacketsMsg TSterownik::ResetUploadState()
{
    // The awaited reply is copied out before it is cleared, because ReportUploadEnd finds the
    // device in it. With the positions equal afterwards, IsUploadRunning returns false.
    const TMorvPacketsMsg awaited = FUploadReply;
    FUploadImage = QByteArray();
    FUploadReply.Clear();
    FUploadIdentifier = 0xFFFFFFFF;
    FUploadPosition = FUploadStart = FUploadEnd = FUploadBlockSize = 0;
    return awaited;
}

void TSterownik::ReportUploadEnd(const TMorvPacketsMsg& Awaited, TUploadState State)
{
    const std::uint16_t first = Awaited.Reply.Slot[0];
    // The awaited reply tells which device was being loaded. For the second protocol it is the
    // high byte of the first slot, and State is not passed on. For the first protocol it is the
    // top three bits of the low byte: 0x80 gives 4, the OBD module, and 0x20 gives 1. Other
    // senders cause no event.
    if (Awaited.Type == MorvPacketHeader2_t_::ProtocolIndex) {
        if (first >> 8 == SwitchPanel)
            NotifyOwner(cePanelFirmwareBlock, 0, 0);
    } else if (Awaited.Type == MorvPacketHeader1_t_::ProtocolIndex) {
        const int sender = (first & 0xFF) >> 5;
        if (sender == 1 || sender == 2)
            NotifyOwner(ceFirmwareUploadEnded, State, 0);
        else if (sender == ObdModuleType)
            NotifyOwner(ceObdFirmwareUploadEnded, State, 0);
    }
}

void TSterownik::EndUploadOnReply(bool Finished, bool ObdModule)
{
    // The state is cleared first and the report comes last, so an upload started in response to
    // the report is not wiped by this call.
    const TMorvPacketsMsg awaited = ResetUploadState();
    if (ObdModule)
        SendObdModuleBootOff();
    else
        SendBootOff();
    ReportUploadEnd(awaited, Finished ? usFinished : usBrokenOff);
}

bool TSterownik::IsUploadRunning() const
{
    return IsLinkValid() && FUploadPosition < FUploadEnd && !FUploadImage.isEmpty();
}

bool TSterownik::IsObdModuleImageReady() const
{
    return IsUploadRunning() && FUploadReply.Type == MorvPacketHeader1_t_::ProtocolIndex
        && (FUploadReply.Reply.Slot[0] & 0xFF) >> 5 == ObdModuleType
        && FUploadIdentifier == qFromLittleEndian<std::uint32_t>(ObdModuleIdentity.data() + 10);
}

bool TSterownik::IsUploadAwaiting(std::uint8_t Protocol, std::uint16_t Identity) const
{
    // A match with either slot is enough.
    return FUploadReply.Type == Protocol
        && (FUploadReply.Reply.Slot[0] == Identity || FUploadReply.Reply.Slot[1] == Identity);
}

// Queues the block at the current position and returns its size, or 0 if nothing was queued. The
// position is left for the caller to move.
std::uint32_t TSterownik::WriteUploadBlock(bool ObdModule)
{
    if (FUploadBlockSize == 0 || FUploadPosition >= FUploadEnd)
        return 0;
    // The last block may be short: with start 59, position 315, end 400 and block size 128, n is
    // 85 and the offset 256.
    const std::uint32_t n = std::min(FUploadEnd - FUploadPosition, FUploadBlockSize);
    const auto* image = reinterpret_cast<const std::uint8_t*>(FUploadImage.constData());
    const std::uint32_t total = FUploadEnd - FUploadStart;
    const std::uint32_t offset = FUploadPosition - FUploadStart;
    // The base pointers differ on purpose: WriteData gets the block itself, WriteBlock the start
    // of the whole range. Both get the same offset.
    const bool queued = ObdModule
        ? WriteData(ObdModuleContext, ObdFirmwareMessage, image + FUploadPosition, total, FUploadBlockSize, n, offset)
        : WriteBlock(FirmwareBlock, image + FUploadStart, total, FUploadBlockSize, n, offset);
    return queued ? n : 0;
}

bool TSterownik::ConfirmsLastBlockSent(const std::uint8_t* Packet) const
{
    if (FUploadBlockSize == 0 || FUploadImage.isEmpty() || FUploadPosition == FUploadStart)
        return false;
    // Number of the last block sent, counted from 0 and rounded up for a short one: 341 bytes in
    // blocks of 128 give 3 - 1 = 2. The check above keeps out the case with nothing sent, where 0
    // - 1 would wrap.
    const std::uint32_t sent = (FUploadPosition - FUploadStart + FUploadBlockSize - 1) / FUploadBlockSize - 1;
    return sent == qFromLittleEndian<std::uint16_t>(Packet + H1);
}

std::uint32_t TSterownik::WriteAcknowledgedUploadBlock(const std::uint8_t* Packet, bool ObdModule)
{
    // Returns 0 both when all blocks have gone and when the reply names another block, so the
    // callers test again to tell these apart.
    if (FUploadPosition >= FUploadEnd || !ConfirmsLastBlockSent(Packet))
        return 0;
    return WriteUploadBlock(ObdModule);
}

bool TSterownik::WriteFirstUploadBlock(bool ObdModule)
{
    const std::uint32_t n = WriteUploadBlock(ObdModule);
    // No reply precedes the first block, so the position moves at once, whereas later blocks are
    // moved past by the reply handlers.
    FUploadPosition += n;
    return n != 0;
}

bool TSterownik::ContinueUploadOnIdentification(const std::uint8_t* Packet, std::uint32_t Length)
{
    // False leaves the identification to the caller. The length is checked before any payload byte
    // is read.
    if (!IsUploadRunning() || !IsUploadAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet))
        || Length < H1 + 6)
        return false;
    const std::uint8_t* data = Packet + H1;
    const bool bootLoader = data[TIdentyfikacjaSterownika::Kind] == 1;
    if (FUploadIdentifier != qFromLittleEndian<std::uint32_t>(data + TIdentyfikacjaSterownika::FirmwareId)) {
        // A boot loader waiting for another image is sent back to its
        // firmware, and that restarts the connection: nothing more to do here.
        if (!bootLoader) {
            FinishFirmwareUpload();
            return false;
        }
        EndUploadOnReply(false, false);
        return true;
    }
    bool queued;
    if (bootLoader) {
        // The boot loader serves the upload alone: requests still queued for
        // the firmware (reads chained by replies that came in after the boot
        // request) would go unanswered, and their loss would restart the
        // connection and drop the block queued behind them.
        DropQueuedProtocol1Requests(Packet[4] >> 5);
        FUploadReply.Type = MorvPacketHeader1_t_::ProtocolIndex;
        // From here on the awaited reply is the one to a firmware block, no longer an
        // identification. It must be in place before the first block is queued.
        static_cast<MorvPacketReply1_t_&>(FUploadReply.Reply).Initialize(1, 0, 2, FirmwareMessage);
        queued = WriteFirstUploadBlock(false);
    } else {
        // The firmware is still running, so only the switch to the boot loader is requested. The
        // upload stays stored at its start, and the next identification, with kind 1, takes the
        // branch above.
        queued = SendBootOn();
    }
    if (!queued)
        FinishFirmwareUpload();
    return queued;
}

void TSterownik::ProcessControllerUploadReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    // A short or unexpected reply ends the upload without sending the boot-off command, unlike the
    // end of this method.
    if (Length < H1 + 2 || !IsUploadAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet))) {
        FinishFirmwareUpload();
        return;
    }
    // The owner sees each block's event at the position of the block just
    // written, before the position moves past it.
    if (const std::uint32_t n = WriteAcknowledgedUploadBlock(Packet, false)) {
        const std::uint8_t bits = static_cast<std::uint8_t>(FUploadImage[ImageIdentifierOffset]);
        // The lowest bit is tested first, so 3 selects controller 1, just as 1 does; 2 selects 2,
        // and with both bits clear the choice is 0.
        FSelectedController = FRememberedChoice = bits & 1 ? 1 : bits & 2 ? 2 : 0;
        NotifyOwner(ceFirmwareBlockSent, 0, 0);
        FUploadPosition += n;
        return;
    }
    // Reached when no block was queued. The upload counts as finished only if everything was sent
    // and this reply confirms the last block; a wrong block number or a failed write makes it
    // broken off.
    EndUploadOnReply(FUploadPosition >= FUploadEnd && ConfirmsLastBlockSent(Packet), false);
}

void TSterownik::ProcessObdUploadReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Length < H1 + 2 || !IsUploadAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet))) {
        FinishFirmwareUpload();
        return;
    }
    // Works like the controller's handler, but through WriteData and without touching the
    // controller choice.
    if (const std::uint32_t n = WriteAcknowledgedUploadBlock(Packet, true)) {
        NotifyOwner(ceObdFirmwareBlockSent, 0, 0);
        FUploadPosition += n;
        return;
    }
    EndUploadOnReply(FUploadPosition >= FUploadEnd && ConfirmsLastBlockSent(Packet), true);
}

void TSterownik::ProcessObdModuleIdentity(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Length < MinObdIdentityPacket)
        return;
    const std::uint8_t context = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet)->Dev.Context();
    // A shorter identity must not carry an earlier module's build and date.
    ObdModuleIdentity.fill(0);
    // The copy is bounded by both the packet and the array.
    std::copy_n(Packet + H1, std::min<std::uint32_t>(Length - H1, ObdModuleIdentity.size()), ObdModuleIdentity.begin());
    ObdModuleInfoText();
    // The first block goes out only to a module that answers in the upload context, is awaited,
    // carries the image's identifier at offset 10 and has 1 in its first byte.
    if (context == ObdModuleContext && IsUploadRunning()
        && IsUploadAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet))
        && FUploadIdentifier == qFromLittleEndian<std::uint32_t>(ObdModuleIdentity.data() + 10)
        && ObdModuleIdentity[0] == 1) {
        static_cast<MorvPacketReply1_t_&>(FUploadReply.Reply)
            .Initialize(ObdModuleType, 0, ObdModuleContext, ObdFirmwareMessage);
        // Set before the write; if that fails, control falls through and the state becomes 3
        // below.
        FObdSessionState = 2;
        if (WriteFirstUploadBlock(true))
            return;
    }
    // Every identity that does not lead to a first block ends the upload in progress, if there is
    // one, before the settings are requested.
    FinishFirmwareUpload();
    RequestObdModuleSettings();
    if (context == ObdModuleContext)
        FObdSessionState = 3;
    NotifyOwner(ceObdModuleIdentified, 0, 0);
}
