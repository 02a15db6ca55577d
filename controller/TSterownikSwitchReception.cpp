// The switch-panel link, receiving side: every protocol-2 packet of the
// panel acted on (hello, start, firmware block requests, session answer,
// identity, block data in pieces) and the loss of a panel's reply.
#include "controller/TSterownik.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/MorvPacketReply2_t_.h"
#include "link/TMorvConnection.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned H2 = MorvPacketHeader2_t_::DataOffset;
constexpr unsigned LeadIn = MorvPacketHeader1_t_::LeadInLength;
constexpr std::uint8_t PC = 1, Controller = 2, Panel = 4;
constexpr std::uint32_t InfoSize = 55, IdentitySize = 43;
constexpr std::uint32_t CollectedPiece = 68;
constexpr std::uint32_t CollectionEnd = 228;
constexpr std::int32_t LimitedPassThrough = 80;

// The protocol-2 packet an item carries, behind its lead-in when it has one.
const MorvPacketHeader2_t_* ItemPacket(const TTxQueItem& Item)
{
    const auto size = static_cast<std::uint32_t>(Item.Packet.size());
    // The flag alone is not enough, because the return request queued by FinishDevicePacket
    // carries udPassThrough as well. The size test keeps the offset inside the packet.
    const std::uint32_t at = (Item.UserData & TSterownik::udPassThrough) && size >= LeadIn + H2 ? LeadIn : 0;
    if (size < at + H2)
        return nullptr;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Item.Packet.constData() + at);
    // The packet's own length must fit in what lies behind the lead-in, since callers copy that
    // many bytes.
    return header->IsValid() && header->GetPacketLength() <= size - at ? header : nullptr;
}

} // namespace

// Packets from other senders can still start connecting or switch the fuel, but just those from
// the panel to the PC get as far as the message switch. CanTransmit is set to true in one case and
// otherwise left as the caller had it.
void TSterownik::ProcessSwitchPanelPacket(const std::uint8_t* Packet, std::uint32_t Length, bool& CanTransmit)
{
    if (Packet == nullptr || Length < H2)
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Packet);
    const std::uint8_t* data = Packet + H2;
    const std::uint8_t message = header->Msg;

    const int phase = PollPhase();
    if (header->First == Controller && header->Second == Panel && header->Session == 0 && FConnectStage == 0
        && !FIdentified && (phase == ppEvaluating || (phase == ppConnecting && IsTxQueueEmpty())))
        StartConnectProcedure(false, false);

    if (!Calibration.Calibrating && header->First == Panel && header->Second == PC && (message == 7 || message == 129)
        && Length > H2 && !ControllerHandlesPanelButton(message) && (data[0] & 0xFE) && !(data[0] & 1))
        SendFuelSwitch();

    if (header->First != Panel || header->Second != PC)
        return;
    // A packet of any message number counts as a sign of life. The count of lost replies starts
    // again only while the panel is already online.
    FSwitchPacketTime = Now();
    SwitchPanelAnswered = 1;
    if (FSwitchOnline)
        FSwitchLostReplies = 0;

    // Message 5 brings the session number that later packets are measured against. Another message
    // with a different number makes SwitchSession run, and is then still handled below.
    if (message == 5)
        FSwitchSession = header->Session;
    else if (header->Session != FSwitchSession)
        SwitchSession(true, DefaultTimeOut, 1, true);

    // This is worked out before the switch because the cases below change what FUploadReply waits
    // for.
    const bool uploadReply
        = IsUploadRunning() && IsUploadAwaiting(MorvPacketHeader2_t_::ProtocolIndex, header->Identity());
    switch (message) {
    case 0:
        ClearSwitchPanelInfo();
        SendDeviceCommand(header->First, 5, DefaultTimeOut, 2, true, PC, 0);
        break;
    case 1:
        // The test uses the info kept so far, so it has to come before ClearSwitchPanelInfo below.
        // A running upload then waits for message 5, which is requested next.
        if ((header->Status & 0x7F) == 1 && SwitchPanelInfo[53] == 0
            && !IsFilledWith(SwitchPanelInfo.data(), InfoSize, 0)) {
            CanTransmit = true;
            if (uploadReply)
                static_cast<MorvPacketReply2_t_&>(FUploadReply.Reply).Initialize(header->First, 5);
        }
        ClearSwitchPanelInfo();
        SendDeviceCommand(header->First, 5, DefaultTimeOut, 4, true, PC, 0);
        break;
    case 2: {
        // The request after the last block must still be served: it sends
        // the panel back to its firmware and ends the upload, though the
        // position has reached the end and the upload no longer counts as
        // running.
        if (!IsLinkValid() || FUploadImage.isEmpty() || FUploadBlockSize == 0
            || !IsUploadAwaiting(MorvPacketHeader2_t_::ProtocolIndex, header->Identity()))
            break;
        // The remainder limits the last block: with the end at 1000, the position at 900 and
        // blocks of 128, 100 bytes go out. The next request then finds 0 left.
        const std::uint32_t n = std::min(FUploadEnd - FUploadPosition, FUploadBlockSize);
        const auto* image = reinterpret_cast<const std::uint8_t*>(FUploadImage.constData());
        // The position moves on only once the block is queued, so it never runs ahead of what was
        // handed to the link.
        if (n != 0
            && SendDevicePacket(header->First, 2, image + FUploadPosition, n,
                FLink->CalculateTxTimeOut(n + 20) + DefaultTimeOut, 0, true, PC, 0)) {
            NotifyOwner(cePanelFirmwareBlock, 0, 0);
            FUploadPosition += n;
            break;
        }
        // Reached when no bytes are left or when the block could not be queued; the upload ends in
        // both cases.
        SendDeviceCommand(header->First, 0, DefaultTimeOut, 0, false, PC, 0);
        // An upload broken off before its end is reported by its finish.
        if (FUploadPosition >= FUploadEnd)
            NotifyOwner(cePanelFirmwareBlock, 0, 0);
        FinishFirmwareUpload();
        break;
    }
    case 5:
        if (Length < H2 + InfoSize)
            break;
        std::memcpy(SwitchPanelInfo.data(), data, InfoSize);
        // The byte is stored less one as a 16-bit word: 3 becomes 2, and 0 becomes 65535.
        SwitchPanelRecords[1].Words[0] = static_cast<std::uint16_t>(SwitchPanelInfo[4] - 1);
        SwitchPanelRecords[1].Words[1] = SwitchPanelInfo[3];
        FSwitchOnline = true;
        if (uploadReply) {
            // Bytes 49 and 50 hold the block size and bytes 51 and 52 the number of blocks, low
            // byte first: 128 times 512 gives a capacity of 65536.
            const std::uint32_t blockSize = qFromLittleEndian<std::uint16_t>(SwitchPanelInfo.data() + 49);
            const std::uint64_t capacity
                = std::uint64_t(blockSize) * qFromLittleEndian<std::uint16_t>(SwitchPanelInfo.data() + 51);
            if (FUploadIdentifier == qFromLittleEndian<std::uint32_t>(SwitchPanelInfo.data())
                && capacity >= FUploadEnd - FUploadPosition && SwitchPanelInfo[53] == 0) {
                // A block stays at least 10 bytes below the pass-through limit: with blocks of 256
                // and a limit of 138 it becomes 128. A result of 0 ends the upload.
                FUploadBlockSize
                    = std::min<std::uint32_t>(blockSize, static_cast<std::uint32_t>(FPassThroughLimits[0]) - 10);
                if (FUploadBlockSize != 0) {
                    // The awaited reply must be message 2 before the panel asks for its first
                    // block, or that request would be ignored in case 2. The break after sending
                    // leaves the switch with the upload running.
                    static_cast<MorvPacketReply2_t_&>(FUploadReply.Reply).Initialize(header->First, 2);
                    if (SendDeviceCommand(header->First, 2, 200, 3, true, PC, 0))
                        break;
                }
            }
            FinishFirmwareUpload();
        }
        // With byte 53 set the identity is requested first, and the owner is told of the new state
        // when message 6 arrives.
        if (SwitchPanelInfo[53] != 0)
            SendDeviceCommand(header->First, 6, DefaultTimeOut, 1, true, PC, 0);
        else
            NotifyOwner(cePanelState, 0, 0);
        break;
    case 6:
        if (Length < H2 + IdentitySize)
            break;
        std::memcpy(SwitchPanelIdentity.data(), data, IdentitySize);
        ReadSwitchPanelBlock();
        NotifyOwner(cePanelState, 0, 0);
        break;
    case 8:
        ProcessSwitchBlockData(Packet, Length);
        break;
    default:
        break;
    }
}

// A reply does not say which request it belongs to, so the item in transmission decides. A bare
// request asked for the block in one go, one with two more bytes asked for a piece from that
// offset, and replies to longer ones, such as writes, are passed over here.
void TSterownik::ProcessSwitchBlockData(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (FLink == nullptr)
        return;
    const TTxQueItem& item = FLink->GetCurTxItem();
    const MorvPacketHeader2_t_* request = (item.UserData & udDevicePacket) ? ItemPacket(item) : nullptr;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Packet);
    if (request == nullptr || item.Reply.Type != MorvPacketHeader2_t_::ProtocolIndex
        || (item.Reply.Reply.Slot[0] != header->Identity() && item.Reply.Reply.Slot[1] != header->Identity()))
        return;
    if (request->GetPacketLength() == H2) {
        if (Length > H2 + 2)
            StoreSwitchPanelBlock(Packet + H2 + 2, Length - H2 - 2, qFromLittleEndian<std::uint16_t>(Packet + H2), 0);
        return;
    }
    if (request->GetPacketLength() != H2 + 2)
        return;
    // An offset without data means that nothing follows, so what was collected is stored. A
    // shorter reply ends the collection without storing it.
    if (Length <= H2 + 2) {
        EndSwitchCollection(Length == H2 + 2);
        return;
    }
    const std::uint32_t offset = qFromLittleEndian<std::uint16_t>(Packet + H2);
    const std::uint32_t n = Length - H2 - 2;
    // The buffer grows to the end of the piece, with any gap before it filled with zeros.
    if (static_cast<std::uint32_t>(FSwitchCollection.size()) < offset + n)
        FSwitchCollection.resize(offset + n, '\0');
    std::memcpy(FSwitchCollection.data() + offset, Packet + H2 + 2, n);
    // A short piece is the last one. Full pieces at 0, 68 and 136 end by 204 and the reading goes
    // on; the one at 204 ends at 272, past 228, and closes it.
    if (n < CollectedPiece || offset + n > CollectionEnd) {
        EndSwitchCollection(true);
        return;
    }
    const std::uint8_t next[2]
        = { static_cast<std::uint8_t>(offset + n), static_cast<std::uint8_t>((offset + n) >> 8) };
    SendDevicePacket(header->First, 8, next, 2, FLink->CalculateTxTimeOut(90) + DefaultTimeOut, 1, true, PC, 0);
}

// Hands the whole collection over at once, with -1 where the one-piece read passes its offset, and
// empties it for the next reading.
void TSterownik::EndSwitchCollection(bool Store)
{
    FPassThroughLimits[1] = LimitedPassThrough;
    if (Store)
        StoreSwitchPanelBlock(reinterpret_cast<const std::uint8_t*>(FSwitchCollection.constData()),
            static_cast<std::uint32_t>(FSwitchCollection.size()), -1, 0);
    FSwitchCollection.clear();
}

void TSterownik::ProcessSwitchPanelReplyLoss(TTxQueItem& Item)
{
    const MorvPacketHeader2_t_* found = ItemPacket(Item);
    if (found == nullptr)
        return;
    // The item's data are scrambled; a plain copy serves the rewrite below.
    QByteArray plain(reinterpret_cast<const char*>(found), found->GetPacketLength());
    auto* header = reinterpret_cast<MorvPacketHeader2_t_*>(plain.data());
    header->RetrieveData();
    const bool lastTry = Item.Retries == 0;

    if (lastTry && !Item.Reply.Reply.IsEmpty() && Item.Reply == FUploadReply)
        FinishFirmwareUpload();

    if (header->Second == Panel) {
        // The counter stops at its largest value instead of wrapping to 0, which would make the
        // panel look reachable again.
        if (FSwitchLostReplies != 0xFFFFFFFF)
            ++FSwitchLostReplies;
        if (lastTry) {
            FSwitchOnline = false;
            FSwitchKeepAliveTime = FSwitchLightTime = 0;
            if (OnReplyLossHook)
                OnReplyLossHook(Item);
        }
        // Three losses in a row are enough, even when the present request still has retries left.
        if (FSwitchLostReplies >= 3)
            FSwitchOnline = false;
    }
    if (header->Msg == 5 && header->First == PC && header->Second == Panel && lastTry)
        NotifyOwner(cePanelData, 0, 0);
    if (header->Msg == 8 && header->Second == Panel) {
        const std::uint16_t length = header->GetPacketLength();
        // An unanswered request for the whole block is given up at once, and
        // RequestSwitchPanelBlock(true) takes its place.
        if (length == H2) {
            Item.Retries = 0;
            // A write longer than 80 bytes is not repeated as it was: its offset and data are
            // taken from the decoded copy and written again with CollectedPiece as the piece size.
            RequestSwitchPanelBlock(true);
        } else if (length > LimitedPassThrough) {
            Item.Retries = 0;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.constData());
            WriteSwitchPanelBlock(qFromLittleEndian<std::uint16_t>(bytes + H2), bytes + H2 + 2, length - H2 - 2,
                CollectedPiece);
        } else if (length > H2 + 2 && lastTry) {
            // A short write lost twice: the local copy showed it at once, so
            // it is read back to what the panel holds.
            ReadSwitchPanelBlock();
        }
    }
}
