// The switch-panel link, receiving side: every protocol-2 packet of the
// panel acted on (hello, start, firmware block requests, session answer,
// identity, block data in pieces) and the loss of a panel's reply.
#include "controller/TSwitchPanelLink.h"

#include "controller/ByteRuns.h"
#include "controller/SwitchPanelWriteLoss.h"
#include "controller/TDeviceChannel.h"
#include "controller/TFirmwareUpload.h"
#include "controller/TSwitchPanelHost.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvConnection.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned H2 = MorvPacketHeader2_t_::DataOffset;
constexpr unsigned LeadIn = MorvPacketHeader1_t_::LeadInLength;
constexpr std::uint8_t PC = 1, Panel = 4, MsgBlock = 8;
constexpr std::uint32_t DefaultTimeOut = TDeviceChannel::DefaultTimeOut;
constexpr std::uint32_t InfoSize = 55, IdentitySize = 43;
constexpr std::uint32_t CollectedPiece = 68;
constexpr std::uint32_t CollectionEnd = 228;
constexpr std::int32_t LimitedPassThrough = 80;

// The protocol-2 packet an item carries, behind its lead-in when it has one.
const MorvPacketHeader2_t_* ItemPacket(const TTxQueItem& Item)
{
    const auto size = static_cast<std::uint32_t>(Item.Packet.size());
    // Only a packet marked as passed through the controller has a lead-in to skip, and the skip is
    // made only if a header still fits behind it.
    const std::uint32_t at = (Item.UserData & TDeviceChannel::udPassThrough) && size >= LeadIn + H2 ? LeadIn : 0;
    if (size < at + H2)
        return nullptr;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Item.Packet.constData() + at);
    // The length stated in the header is checked against the bytes present, so callers may copy
    // that many. The result points into the item and lasts only as long as its packet does.
    return header->IsValid() && header->GetPacketLength() <= size - at ? header : nullptr;
}

// A plain copy of a found packet: the item's data are scrambled.
QByteArray PlainPacket(const MorvPacketHeader2_t_& Found)
{
    QByteArray plain(reinterpret_cast<const char*>(&Found), Found.GetPacketLength());
    // Decoding works in place, hence on the copy: the item may still have to be sent again as it
    // is.
    reinterpret_cast<MorvPacketHeader2_t_*>(plain.data())->RetrieveData();
    return plain;
}

// Where in the panel's block a plain write packet writes.
std::uint16_t WriteOffset(const QByteArray& Plain)
{
    // Needs a packet longer than its header by at least 2 bytes; the callers that pass writes have
    // checked the length or sent the offset themselves.
    return qFromLittleEndian<std::uint16_t>(reinterpret_cast<const std::uint8_t*>(Plain.constData()) + H2);
}

} // namespace

bool IsFinalSwitchPanelWriteLoss(const TTxQueItem& Item)
{
    const MorvPacketHeader2_t_* found = ItemPacket(Item);
    // With retries left the loss isn't final, as the same packet goes out again.
    if (found == nullptr || Item.Retries != 0)
        return false;
    const QByteArray plain = PlainPacket(*found);
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(plain.constData());
    const std::uint16_t length = header->GetPacketLength();
    // A longer write lost goes again in shorter pieces.
    return header->Msg == 8 && header->Second == Panel && length > H2 + 2 && length <= LimitedPassThrough;
}

void TSwitchPanelLink::ProcessPacket(const std::uint8_t* Packet, std::uint32_t Length, bool& CanTransmit)
{
    if (Packet == nullptr || Length < H2)
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Packet);
    const std::uint8_t* data = Packet + H2;
    const std::uint8_t message = header->Msg;

    if (header->First != Panel || header->Second != PC)
        return;
    FPacketTime = FChannel.Now();
    Answered = 1;
    // The count of losses starts from 0 only with a packet that finds the panel already online.
    // The answer that first brings it online leaves the count at 0xFFFFFFFF, as FOnline is set
    // further down.
    if (FOnline)
        FLostReplies = 0;

    // The session answer brings the number to adopt. Any other packet with a different number
    // shows that the two sides disagree, so a new session is forced and the copies are cleared;
    // the packet itself is still handled below.
    if (message == 5)
        FSession = header->Session;
    else if (header->Session != FSession)
        Session(true, DefaultTimeOut, 1, true);

    const bool uploadReply
        = FUpload.IsRunning() && FUpload.IsAwaiting(MorvPacketHeader2_t_::ProtocolIndex, header->Identity());
    switch (message) {
    case 0:
        ClearInfo();
        FChannel.SendDeviceCommand(header->First, 5, DefaultTimeOut, 2, true, PC, 0);
        break;
    case 1:
        // This must be tested before ClearInfo(), which sets byte 53 to 255 and wipes the rest.
        // The last condition demands information really received, as an all-zero block would also
        // have a zero in byte 53.
        if ((header->Status & 0x7F) == 1 && Info[53] == 0 && !ByteRuns::IsFilledWith(Info.data(), InfoSize, 0)) {
            CanTransmit = true;
            if (uploadReply)
                FUpload.AwaitPanel(header->First, 5);
        }
        ClearInfo();
        FChannel.SendDeviceCommand(header->First, 5, DefaultTimeOut, 4, true, PC, 0);
        break;
    case 2:
        FUpload.ServePanelBlockRequest(header->Identity(), header->First);
        break;
    case 5:
        if (Length < H2 + InfoSize)
            break;
        std::memcpy(Info.data(), data, InfoSize);
        // Byte 4 counts blocks from 1: 1 gives index 0, 2 gives index 1, and 0 wraps to 0xFFFF, no
        // block chosen.
        Records[1].Words[0] = static_cast<std::uint16_t>(Info[4] - 1);
        Records[1].Words[1] = Info[3];
        FOnline = true;
        // A running upload may take over here; then neither the identity is requested nor the
        // owner told.
        if (uploadReply && FUpload.ContinueOnPanelInfo(Info.data(), header->First))
            break;
        // A nonzero byte 53 continues the chain: identity by message 6, whose answer starts the
        // reading of the block. Otherwise the chain ends here and the owner is told at once.
        if (Info[53] != 0)
            FChannel.SendDeviceCommand(header->First, 6, DefaultTimeOut, 1, true, PC, 0);
        else
            FChannel.NotifyOwner(cePanelState, 0, 0);
        break;
    case 6:
        if (Length < H2 + IdentitySize)
            break;
        std::memcpy(Identity.data(), data, IdentitySize);
        ReadBlock();
        FChannel.NotifyOwner(cePanelState, 0, 0);
        break;
    case 8:
        ProcessBlockData(Packet, Length);
        break;
    default:
        break;
    }
}

void TSwitchPanelLink::ProcessBlockData(const std::uint8_t* Packet, std::uint32_t Length)
{
    if (FChannel.Link() == nullptr)
        return;
    // A block answer does not say what it answers, so its meaning is taken from the request now in
    // transmission. An answer matching neither reply slot of that request is dropped.
    const TTxQueItem& item = FChannel.Link()->GetCurTxItem();
    const MorvPacketHeader2_t_* request = (item.UserData & TDeviceChannel::udDevicePacket) ? ItemPacket(item) : nullptr;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Packet);
    if (request == nullptr || item.Reply.Type != MorvPacketHeader2_t_::ProtocolIndex
        || (item.Reply.Reply.Slot[0] != header->Identity() && item.Reply.Reply.Slot[1] != header->Identity()))
        return;
    if (request->GetPacketLength() == H2) {
        // In the answer to a whole read the first 2 bytes are the block's index; in an answer by
        // offset the same 2 bytes are the offset.
        if (Length > H2 + 2)
            StoreBlock(Packet + H2 + 2, Length - H2 - 2, qFromLittleEndian<std::uint16_t>(Packet + H2), 0);
        return;
    }
    if (request->GetPacketLength() > H2 + 2) {
        // The panel took a piece of a write.
        FChannel.SettleDeviceWrite(Panel, MsgBlock, WriteOffset(PlainPacket(*request)));
        return;
    }
    if (request->GetPacketLength() != H2 + 2)
        return;
    if (Length <= H2 + 2) {
        // An answer with an offset but no data marks the end, and what was collected is stored.
        // One too short even for the offset discards the collection.
        EndCollection(Length == H2 + 2);
        return;
    }
    const std::uint32_t offset = qFromLittleEndian<std::uint16_t>(Packet + H2);
    const std::uint32_t n = Length - H2 - 2;
    // The buffer grows with zeros up to the end of the piece, so a repeated piece simply
    // overwrites its own place.
    if (static_cast<std::uint32_t>(FCollection.size()) < offset + n)
        FCollection.resize(offset + n, '\0');
    std::memcpy(FCollection.data() + offset, Packet + H2 + 2, n);
    // A piece under 68 bytes is the last one. Full pieces end at 68, 136, 204 and 272, and the
    // last of these passes 228 and ends the collection too.
    if (n < CollectedPiece || offset + n > CollectionEnd) {
        EndCollection(true);
        return;
    }
    const std::uint8_t next[2]
        = { static_cast<std::uint8_t>(offset + n), static_cast<std::uint8_t>((offset + n) >> 8) };
    FChannel.SendDevicePacket(header->First, 8, next, 2, FChannel.Link()->CalculateTxTimeOut(90) + DefaultTimeOut, 1,
        true, PC, 0);
}

void TSwitchPanelLink::EndCollection(bool Store)
{
    // Set even when nothing is stored: from now on ReadBlock() sees a limit of 80 and asks for the
    // long block by offset straight away.
    FHost.SetPassThroughLimit(1, LimitedPassThrough);
    if (Store)
        StoreBlock(reinterpret_cast<const std::uint8_t*>(FCollection.constData()),
            static_cast<std::uint32_t>(FCollection.size()), -1, 0);
    FCollection.clear();
}

void TSwitchPanelLink::ProcessReplyLoss(TTxQueItem& Item)
{
    const MorvPacketHeader2_t_* found = ItemPacket(Item);
    if (found == nullptr)
        return;
    // The plain copy serves the rewrite below.
    const QByteArray plain = PlainPacket(*found);
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(plain.constData());
    const bool lastTry = Item.Retries == 0;

    // An upload waiting for exactly this reply can't go on once the last try is lost, so it is
    // ended.
    if (lastTry && !Item.Reply.Reply.IsEmpty() && Item.Reply == FUpload.AwaitedReply())
        FUpload.Finish();

    if (header->Second == Panel) {
        // 0xFFFFFFFF means that no count is running; adding to it would wrap to 0 and look like a
        // panel without losses.
        if (FLostReplies != 0xFFFFFFFF)
            ++FLostReplies;
        if (lastTry) {
            FOnline = false;
            // Zeroed times make the next keep-alive and lights due at once instead of after their
            // intervals.
            FKeepAliveTime = FLightTime = 0;
            if (OnReplyLossHook)
                OnReplyLossHook(Item);
        }
        // Three losses in a row end the online state even if each had retries left. The idle value
        // 0xFFFFFFFF passes this test as well.
        if (FLostReplies >= 3)
            FOnline = false;
    }
    if (header->Msg == 5 && header->First == PC && header->Second == Panel && lastTry)
        FChannel.NotifyOwner(cePanelData, 0, 0);
    if (header->Msg == 8 && header->Second == Panel) {
        const std::uint16_t length = header->GetPacketLength();
        if (length == H2) {
            // The whole answer did not get through, so the remaining tries are given up and the
            // block is read in pieces instead.
            Item.Retries = 0;
            RequestBlock(true);
        } else if (length > LimitedPassThrough) {
            Item.Retries = 0;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.constData());
            // The lost write is repeated from the plain copy in pieces of 68, each an 80-byte
            // packet: a packet of 212 bytes holds 200 of data and becomes 68, 68 and 64.
            WriteBlock(qFromLittleEndian<std::uint16_t>(bytes + H2), bytes + H2 + 2, length - H2 - 2, CollectedPiece);
        } else if (length > H2 + 2 && lastTry) {
            // A short write lost twice: the local copy showed it at once, so
            // it is read back to what the panel holds. The panel's own report
            // of the loss tells it.
            FChannel.SettleDeviceWrite(Panel, MsgBlock, WriteOffset(plain));
            ReadBlock();
        }
    }
}

void TSwitchPanelLink::GoOffline()
{
    // Stops the counting of losses until the panel is online again. The session number and the
    // copied blocks are kept.
    FLostReplies = 0xFFFFFFFF;
    FOnline = false;
}
