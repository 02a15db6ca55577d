/*
 * Drives a firmware upload as a state machine of one image, a position in it and the one reply
 * that allows the next step. Controller and OBD-module uploads are set up by Prepare, then move on
 * an identity reply to the first block, and from there on confirmations that carry a block number.
 * Switch-panel uploads begin in Start, which asks for the information block, and then the panel
 * itself requests its blocks. The position moves once a block is queued or sent, so it may reach
 * the end before the device has confirmed the last block. Ends go through Reset, which idles the
 * state before the owner is told.
 */
#include "controller/TFirmwareUpload.h"

#include "controller/ByteRuns.h"
#include "controller/TDeviceChannel.h"
#include "controller/TFirmwareUploadHost.h"
#include "controller/TIdentyfikacjaSterownika.h"
#include "foundation/MorvFirmImage.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/MorvPacketReply1_t_.h"
#include "link/MorvPacketReply2_t_.h"
#include "link/TMorvConnection.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr unsigned H1 = MorvPacketHeader1_t_::DataOffset;
// The bytes sent start at offset 59 and stop before the digest-sized tail, so an image of 59 +
// digest size + 1000 bytes gives a payload of 1000, sent from offset 59 up to 1059.
constexpr std::uint32_t SwitchImageHead = 59;
constexpr std::uint32_t SwitchImageOverhead = SwitchImageHead + MorvDeviceDef::SwitchImageDigestSize;
constexpr unsigned ImageIdentifierOffset = 16;
constexpr std::uint8_t PC = 1;
constexpr std::uint8_t SwitchPanel = 4;
constexpr std::uint8_t ObdModuleType = 4;
constexpr std::uint8_t FirmwareBlock = 15;
constexpr std::uint8_t FirmwareMessage = 255;
constexpr std::uint8_t ObdFirmwareMessage = 242;
constexpr std::uint8_t ObdModuleContext = 6;

// Bytes 4 and 5 are read low byte first, the form in which the slots of the awaited reply are
// compared. The top three bits of the low byte are the sender.
std::uint16_t Identity1(const std::uint8_t* Packet)
{
    return static_cast<std::uint16_t>(Packet[4] | Packet[5] << 8);
}

} // namespace

TFirmwareUpload::TFirmwareUpload(TDeviceChannel& Channel, TFirmwareUploadHost& Host) : FChannel(Channel), FHost(Host)
{
}

// Sends nothing, just sets the state that later replies act on. The end is cut to the image size
// so no block reads past the image; a start at or beyond that end leaves the upload not running.
void TFirmwareUpload::Prepare(const QByteArray& Image, std::uint32_t Start, std::uint32_t End, std::uint32_t BlockSize,
    std::uint32_t Identifier, const TMorvPacketsMsg& Awaited)
{
    FImage = Image;
    FPosition = FStart = Start;
    FEnd = std::min<std::uint32_t>(End, static_cast<std::uint32_t>(Image.size()));
    FBlockSize = BlockSize;
    FIdentifier = Identifier;
    FReply = Awaited;
}

bool TFirmwareUpload::Start(const QByteArray& Image, std::uint8_t Device)
{
    // Another upload in progress is left alone.
    if (IsRunning())
        return false;
    const std::uint8_t* panelInfo = FHost.PanelInfo();
    const auto n = static_cast<std::uint32_t>(Image.size());
    // An image too short to hold head and digest gets payload 0, which the check below refuses,
    // instead of a wrapped-around huge size.
    const std::uint32_t payload = n > SwitchImageOverhead ? n - SwitchImageOverhead : 0;
    // Block size times block count, widened first because two 16-bit factors multiply as int:
    // 65535 * 65535 would overflow it.
    const std::uint64_t capacity = std::uint64_t(qFromLittleEndian<std::uint16_t>(panelInfo + 49))
        * qFromLittleEndian<std::uint16_t>(panelInfo + 51);
    // An image for another panel is refused before the panel leaves its
    // application, when the panel's identifier is known.
    const bool infoKnown = panelInfo[53] != 255 && !ByteRuns::IsFilledWith(panelInfo, 4, 0);
    const bool otherPanel = Device == SwitchPanel && infoKnown && n > ImageIdentifierOffset + 4
        && qFromLittleEndian<std::uint32_t>(Image.constData() + ImageIdentifierOffset)
            != qFromLittleEndian<std::uint32_t>(panelInfo);
    // A non-zero payload also proves the image longer than 59 bytes, so the identifier at offset
    // 16 can be read below.
    bool ok = FChannel.IsLinkValid() && MorvDeviceDef::CheckSwitchImageDigest(Image) && payload != 0
        && payload <= capacity && !otherPanel;
    if (ok) {
        std::uint32_t blockSize = 0;
        if (Device == SwitchPanel)
            blockSize = std::min<std::uint32_t>(qFromLittleEndian<std::uint16_t>(panelInfo + 49),
                static_cast<std::uint32_t>(FChannel.PassThroughLimit(0)) - 10);
        TMorvPacketsMsg awaited;
        awaited.Type = MorvPacketHeader2_t_::ProtocolIndex;
        static_cast<MorvPacketReply2_t_&>(awaited.Reply).Initialize(Device, 1);
        // The state is in place before the command goes out. If sending fails, Finish finds a
        // position short of the end and reports the panel's upload as broken off.
        Prepare(Image, SwitchImageHead, payload + SwitchImageHead, blockSize,
            qFromLittleEndian<std::uint32_t>(Image.constData() + ImageIdentifierOffset), awaited);
        ok = FChannel.SendDeviceCommand(Device, 1, TDeviceChannel::DefaultTimeOut, 2, true, PC, 0);
    }
    if (!ok)
        Finish();
    return ok;
}

// Reads the position before Reset clears it. An upload whose position has reached the end finishes
// silently here, so whoever ends it successfully must report that itself; a second call reports
// nothing.
void TFirmwareUpload::Finish()
{
    const bool unfinished = FPosition < FEnd;
    const TMorvPacketsMsg awaited = Reset();
    if (unfinished)
        ReportEnd(awaited, usBrokenOff);
}

// Hands back a copy of the awaited reply because ReportEnd still needs it to tell which device the
// cleared upload was for.
TMorvPacketsMsg TFirmwareUpload::Reset()
{
    const TMorvPacketsMsg awaited = FReply;
    FImage = QByteArray();
    FReply.Clear();
    FIdentifier = 0xFFFFFFFF;
    FPosition = FStart = FEnd = FBlockSize = 0;
    return awaited;
}

// Chooses the event from the awaited reply's first slot: under protocol 2 the device is the high
// byte, under protocol 1 the sender is the top three bits of the low byte. A low byte of 0x20 or
// 0x40 means the controller, 0x80 gives 4, the OBD module. Other devices raise no event.
void TFirmwareUpload::ReportEnd(const TMorvPacketsMsg& Awaited, TUploadState State)
{
    const std::uint16_t first = Awaited.Reply.Slot[0];
    if (Awaited.Type == MorvPacketHeader2_t_::ProtocolIndex) {
        if (first >> 8 == SwitchPanel)
            FChannel.NotifyOwner(cePanelFirmwareBlock, State, 0);
    } else if (Awaited.Type == MorvPacketHeader1_t_::ProtocolIndex) {
        const int sender = (first & 0xFF) >> 5;
        if (sender == 1 || sender == 2)
            FChannel.NotifyOwner(ceFirmwareUploadEnded, State, 0);
        else if (sender == ObdModuleType)
            FChannel.NotifyOwner(ceObdFirmwareUploadEnded, State, 0);
    }
}

void TFirmwareUpload::EndOnReply(bool Finished, bool ObdModule)
{
    const TMorvPacketsMsg awaited = Reset();
    if (ObdModule)
        FHost.SendObdModuleBootOff();
    else
        FHost.SendBootOff();
    ReportEnd(awaited, Finished ? usFinished : usBrokenOff);
}

// Turns false as soon as the last block is sent, while its confirmation is still due. Code
// handling that last reply must therefore test IsAwaiting and not this.
bool TFirmwareUpload::IsRunning() const
{
    return FChannel.IsLinkValid() && FPosition < FEnd && !FImage.isEmpty();
}

bool TFirmwareUpload::IsObdModuleImageReady() const
{
    return IsRunning() && FReply.Type == MorvPacketHeader1_t_::ProtocolIndex
        && (FReply.Reply.Slot[0] & 0xFF) >> 5 == ObdModuleType && FIdentifier == FHost.ObdModuleImageIdentifier();
}

bool TFirmwareUpload::IsAwaiting(std::uint8_t Protocol, std::uint16_t Identity) const
{
    return FReply.Type == Protocol && (FReply.Reply.Slot[0] == Identity || FReply.Reply.Slot[1] == Identity);
}

// Leaves the position alone; the callers advance it. With 1000 bytes in blocks of 256 and 768
// already sent, it writes 232 bytes at offset 768. WriteData gets a pointer to the block itself,
// WriteBlock a pointer to the start of the whole payload.
std::uint32_t TFirmwareUpload::WriteBlock(bool ObdModule)
{
    if (FBlockSize == 0 || FPosition >= FEnd)
        return 0;
    const std::uint32_t n = std::min(FEnd - FPosition, FBlockSize);
    const auto* image = reinterpret_cast<const std::uint8_t*>(FImage.constData());
    const std::uint32_t total = FEnd - FStart;
    const std::uint32_t offset = FPosition - FStart;
    const bool queued = ObdModule
        ? FHost.WriteData(ObdModuleContext, ObdFirmwareMessage, image + FPosition, total, FBlockSize, n, offset)
        : FHost.WriteBlock(FirmwareBlock, image + FStart, total, FBlockSize, n, offset);
    return queued ? n : 0;
}

// Compares the reply's 16-bit number with the zero-based index of the last block sent, rounding up
// for a short one. For 1000 bytes in blocks of 256, position 256 gives 511 / 256 - 1 = 0 and
// position 1000 gives 1255 / 256 - 1 = 3. With nothing sent the index would wrap below zero, hence
// the early exit.
bool TFirmwareUpload::ConfirmsLastBlockSent(const std::uint8_t* Packet) const
{
    if (FBlockSize == 0 || FImage.isEmpty() || FPosition == FStart)
        return false;
    const std::uint32_t sent = (FPosition - FStart + FBlockSize - 1) / FBlockSize - 1;
    return sent == qFromLittleEndian<std::uint16_t>(Packet + H1);
}

// Zero has three causes: everything is sent, the reply confirms another block, or the write was
// not queued. Callers tell the first apart by testing position and confirmation again.
std::uint32_t TFirmwareUpload::WriteAcknowledgedBlock(const std::uint8_t* Packet, bool ObdModule)
{
    if (FPosition >= FEnd || !ConfirmsLastBlockSent(Packet))
        return 0;
    return WriteBlock(ObdModule);
}

bool TFirmwareUpload::WriteFirstBlock(bool ObdModule)
{
    const std::uint32_t n = WriteBlock(ObdModule);
    FPosition += n;
    return n != 0;
}

// Normally acts twice in one upload: the running firmware's identification triggers the boot
// request, then the boot loader's triggers the first block. The length must cover the kind at byte
// 0 and the identifier in bytes 2 to 5, six bytes in all.
bool TFirmwareUpload::ContinueOnIdentification(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (!IsRunning() || !IsAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet)) || Length < H1 + 6)
        return false;
    const std::uint8_t* data = Packet + H1;
    const bool bootLoader = data[TIdentyfikacjaSterownika::Kind] == 1;
    if (FIdentifier != qFromLittleEndian<std::uint32_t>(data + TIdentyfikacjaSterownika::FirmwareId)) {
        // A boot loader waiting for another image is sent back to its
        // firmware, and that restarts the connection: nothing more to do here.
        if (!bootLoader) {
            Finish();
            return false;
        }
        EndOnReply(false, false);
        return true;
    }
    bool queued;
    if (bootLoader) {
        // The boot loader serves the upload alone: requests still queued for
        // the firmware (reads chained by replies that came in after the boot
        // request) would go unanswered, and their loss would restart the
        // connection and drop the block queued behind them.
        FHost.DropQueuedProtocol1Requests(Packet[4] >> 5);
        // From here the block confirmation is awaited in place of the identification. It is set
        // before the write, so the expectation stands when the answer comes.
        FReply.Type = MorvPacketHeader1_t_::ProtocolIndex;
        static_cast<MorvPacketReply1_t_&>(FReply.Reply).Initialize(1, 0, 2, FirmwareMessage);
        queued = WriteFirstBlock(false);
    } else {
        // The awaited reply stays as it was, so the identification sent after the restart matches
        // again and takes the boot-loader branch.
        queued = FHost.SendBootOn();
    }
    if (!queued)
        Finish();
    return queued;
}

// A reply too short for a block number, or not the awaited one, ends the upload. Otherwise each
// confirmation releases one block, until none is left to write.
void TFirmwareUpload::ProcessControllerReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Length < H1 + 2 || !IsAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet))) {
        Finish();
        return;
    }
    // The owner sees each block's event at the position of the block just
    // written, before the position moves past it.
    if (const std::uint32_t n = WriteAcknowledgedBlock(Packet, false)) {
        // Bit 0 wins over bit 1: values 1 and 3 select controller 1, value 2 selects controller 2,
        // and neither bit gives 0.
        const std::uint8_t bits = static_cast<std::uint8_t>(FImage[ImageIdentifierOffset]);
        FHost.RememberController(bits & 1 ? 1 : bits & 2 ? 2 : 0);
        FChannel.NotifyOwner(ceFirmwareBlockSent, 0, 0);
        FPosition += n;
        return;
    }
    // Success needs both the position at the end and the last block confirmed. A wrong block
    // number or a write that was not queued ends as broken off.
    EndOnReply(FPosition >= FEnd && ConfirmsLastBlockSent(Packet), false);
}

// Follows the controller's sequence with the module's own write, event and boot-off command, and
// selects no controller.
void TFirmwareUpload::ProcessObdReply(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (Length < H1 + 2 || !IsAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity1(Packet))) {
        Finish();
        return;
    }
    if (const std::uint32_t n = WriteAcknowledgedBlock(Packet, true)) {
        FChannel.NotifyOwner(ceObdFirmwareBlockSent, 0, 0);
        FPosition += n;
        return;
    }
    EndOnReply(FPosition >= FEnd && ConfirmsLastBlockSent(Packet), true);
}

bool TFirmwareUpload::AcceptsObdModuleIdentity(std::uint16_t Identity, const std::uint8_t* ModuleIdentity) const
{
    return IsRunning() && IsAwaiting(MorvPacketHeader1_t_::ProtocolIndex, Identity)
        && FIdentifier == qFromLittleEndian<std::uint32_t>(ModuleIdentity + 10) && ModuleIdentity[0] == 1;
}

// Replaces the reply's contents but not its protocol type, which must already be protocol 1, as
// AcceptsObdModuleIdentity checks. When the block is not queued the upload stays prepared at its
// start; ending it is left to the caller.
bool TFirmwareUpload::StartObdModuleBlocks()
{
    static_cast<MorvPacketReply1_t_&>(FReply.Reply).Initialize(ObdModuleType, 0, ObdModuleContext, ObdFirmwareMessage);
    return WriteFirstBlock(true);
}

void TFirmwareUpload::AwaitPanel(std::uint8_t Panel, std::uint8_t Message)
{
    static_cast<MorvPacketReply2_t_&>(FReply.Reply).Initialize(Panel, Message);
}

// The panel's requests carry no block number here; each one gets the next block from the position.
// 1000 bytes in blocks of 256 take four requests, and the fifth finds nothing left and completes
// the upload.
void TFirmwareUpload::ServePanelBlockRequest(std::uint16_t Identity, std::uint8_t Panel)
{
    // The request after the last block must still be served: it sends the
    // panel back to its firmware and ends the upload, though the position
    // has reached the end and the upload no longer counts as running.
    if (!FChannel.IsLinkValid() || FImage.isEmpty() || FBlockSize == 0
        || !IsAwaiting(MorvPacketHeader2_t_::ProtocolIndex, Identity))
        return;
    const std::uint32_t n = std::min(FEnd - FPosition, FBlockSize);
    const auto* image = reinterpret_cast<const std::uint8_t*>(FImage.constData());
    if (n != 0
        && FChannel.SendDevicePacket(Panel, 2, image + FPosition, n,
            FChannel.Link()->CalculateTxTimeOut(n + 20) + TDeviceChannel::DefaultTimeOut, 0, true, PC, 0)) {
        FChannel.NotifyOwner(cePanelFirmwareBlock, usConfirmed, 0);
        FPosition += n;
        return;
    }
    // Reached with nothing left or after a failed send. In the second case the position is short
    // of the end, so Finish reports the break.
    FChannel.SendDeviceCommand(Panel, 0, TDeviceChannel::DefaultTimeOut, 0, false, PC, 0);
    // An upload broken off before its end is reported by its finish.
    if (FPosition >= FEnd)
        FChannel.NotifyOwner(cePanelFirmwareBlock, usFinished, 0);
    Finish();
}

// Checks the panel's fresh information block against the upload before asking for block requests:
// same identifier, room for the remaining bytes, and byte 53 equal to 0. Any mismatch ends the
// upload.
bool TFirmwareUpload::ContinueOnPanelInfo(const std::uint8_t* Info, std::uint8_t Panel)
{
    const std::uint32_t blockSize = qFromLittleEndian<std::uint16_t>(Info + 49);
    const std::uint64_t capacity = std::uint64_t(blockSize) * qFromLittleEndian<std::uint16_t>(Info + 51);
    if (FIdentifier == qFromLittleEndian<std::uint32_t>(Info) && capacity >= FEnd - FPosition && Info[53] == 0) {
        FBlockSize = std::min<std::uint32_t>(blockSize, static_cast<std::uint32_t>(FChannel.PassThroughLimit(0)) - 10);
        // A zero block size must stop here, since ServePanelBlockRequest ignores requests while it
        // is zero and the upload would hang.
        if (FBlockSize != 0) {
            AwaitPanel(Panel, 2);
            if (FChannel.SendDeviceCommand(Panel, 2, 200, 3, true, PC, 0))
                return true;
        }
    }
    Finish();
    return false;
}
