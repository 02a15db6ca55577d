// The transmitter: requests of the program turned into packets on the link's
// transmit queue, with their awaited replies, time-outs and retries. Repeated
// requests update the queued packet instead of piling up.
#include "controller/TNamedWrite.h"
#include "controller/TSterownik.h"

#include "controller/ControllerCommand.h"

#include "foundation/MyMemory.h"
#include "foundation/TPrecTimer.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "link/TMorvPacketSet.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr unsigned H1 = MorvPacketHeader1_t_::DataOffset;
constexpr unsigned H2 = MorvPacketHeader2_t_::DataOffset;
constexpr unsigned LeadIn = MorvPacketHeader1_t_::LeadInLength;
constexpr std::uint8_t ContextCommand = 4;
constexpr std::uint8_t ReturnMessage = 241;

// What the commands that change what the controller stores change: the one
// table of them.
std::optional<TUnwrittenWrite> StoredByCommand(std::uint8_t Command)
{
    using W = TUnwrittenWrite;
    constexpr std::uint32_t AlgorithmAddress = 63, SettingsSize = 256;
    switch (Command) {
    case cmdFactorySettings:
        return W{ W::SettingsArea, 0, SettingsSize };
    case cmdAlgorithm:
        return W{ W::SettingsArea, AlgorithmAddress, 1 };
    case cmdFlatMultiplier:
    case cmdMultiplier2D:
        return W{ W::MultiplierArea, 0, 1 };
    case cmdClearRpmCorrection:
        return W{ W::Bank1CorrectionArea, 0, 1 };
    case cmdDeletePetrolMap:
        return W{ W::PetrolMapArea, 0, 1 };
    case cmdDeleteGasMap:
        return W{ W::GasMapArea, 0, 1 };
    case cmdDeleteObdPetrolMap:
    case cmdDeleteObdGasMap:
        return W{ W::ObdMapsArea, 0, 1 };
    // With nothing returned, SendShortCommand books no write for the command.
    default:
        return std::nullopt;
    }
}

using TPacketBytes = decltype(TTxQueItem::Packet);

std::uint8_t* Bytes(TPacketBytes& packet)
{
    return reinterpret_cast<std::uint8_t*>(packet.data());
}

const std::uint8_t* Bytes(const TPacketBytes& packet)
{
    return reinterpret_cast<const std::uint8_t*>(packet.data());
}

std::uint32_t Size(const TPacketBytes& packet)
{
    return static_cast<std::uint32_t>(packet.size());
}

MorvPacketHeader1_t_* Header1(std::uint8_t* bytes)
{
    return reinterpret_cast<MorvPacketHeader1_t_*>(bytes);
}

bool AwaitsProtocol1(const TTxQueItem& item)
{
    return item.Reply.Type == 0;
}

// A request the controller's firmware is to answer.
bool AwaitsControllerReply(const TTxQueItem& item)
{
    return AwaitsProtocol1(item) && !item.Reply.Reply.IsEmpty();
}

// The item holds exactly one protocol-1 packet from RequestOffset on.
const MorvPacketHeader1_t_* SinglePacketAt(const TTxQueItem& item)
{
    const std::uint32_t size = Size(item.Packet);
    // The header must lie wholly inside the packet before its length field is read. A packet with
    // anything behind it gives null, so the merging code never overwrites a compound item.
    if (item.RequestOffset + H1 > size)
        return nullptr;
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Bytes(item.Packet) + item.RequestOffset);
    return item.RequestOffset + header->GetPacketLength() == size ? header : nullptr;
}

// The address bytes of a queued addressed write, as they were before the
// packet was encoded.
void QueuedAddress(const MorvPacketHeader1_t_& Queued, unsigned Length, std::uint8_t* Address)
{
    // Queued packets have been through PrepareSend, so their address bytes may be encoded and
    // cannot be compared with plain ones directly.
    if (Queued.CanWriteEncode())
        MorvPacketHeader1_t_::WriteDecode(Address, Queued.Data(), Length, Queued.KeyLength);
    else
        std::memcpy(Address, Queued.Data(), Length);
}

} // namespace

bool TSterownik::IsLinkValid() const
{
    return FLink != nullptr && FLink->IsValid();
}

void TSterownik::CloseLink()
{
    if (FLink)
        FLink->Close();
}

void TSterownik::DetachLink()
{
    if (!FLink)
        return;
    // The handlers are emptied before the link is closed, so that closing it has none left to call
    // into this object.
    FLink->OnOpening = {};
    FLink->OnOpen = {};
    FLink->OnClosed = {};
    FLink->OnTransmit = {};
    FLink->OnRead = {};
    FLink->OnError = {};
    FLink->OnRxSpeed = {};
    FLink->OnPacketLoss = {};
    FLink->OnPacketReceived = {};
    FLink->OnReplyLoss = {};
    FLink->OnCanTransmit = {};
    FLink->OnModemLost = {};
    if (TCommPort* port = FLink->GetCommPort())
        port->SetSynchronousClose(true);
    FLink->Close();
}

bool TSterownik::IsTxQueueEmpty() const
{
    // The request in flight counts: the reply being handled may be its own.
    return FLink == nullptr || (FLink->GetTxQue().empty() && FLink->GetCurTxItem().Packet.isEmpty());
}

// Besides the queue it settles what depended on it: the settings image gets back the bytes of an
// unconfirmed lock, and the booked writes are given up as lost.
void TSterownik::ClearTxQueue()
{
    if (FLink)
        FLink->ClearTxQue();
    // A lock write dropped with the queue never reaches the controller.
    FUnconfirmedLock.Restore(Settings.data());
    LoseUnwrittenWrites();
}

void TSterownik::LoseUnwrittenWrites()
{
    if (FUnwrittenWrites.Lose())
        NotifyOwner(ceSettingsNotWritten, 0, 0);
}

// Sends the queued packets as one run of bytes, in queue order and without waiting for replies,
// time-outs or retries.
void TSterownik::WriteQueueOut()
{
    if (!IsLinkValid())
        return;
    // The packets are gathered before ClearTxQue, which would take them away.
    QByteArray bytes;
    for (const TTxQueItem& item : FLink->GetTxQue())
        bytes += item.Packet;
    FLink->ClearTxQue();
    if (!bytes.isEmpty())
        FLink->Write(bytes.constData(), Size(bytes));
    // What went out awaits no answer: it is as written as it will be.
    FUnwrittenWrites.Forget();
}

void TSterownik::DropQueuedProtocol1Requests(std::uint8_t Device)
{
    if (FLink)
        std::erase_if(FLink->GetTxQue(), [Device](const TTxQueItem& item) {
            // The top three bits of the awaited reply's first byte name the device: 0x21 belongs
            // to device 1. Items that await no reply have an empty slot and stay queued.
            const std::uint16_t first = item.Reply.Reply.Slot[0];
            return AwaitsProtocol1(item) && first != TMorvReplySlots::EmptySlot && (first & 0xFF) >> 5 == Device;
        });
}

void TSterownik::EstablishSession()
{
    // bounded(250) gives 0 to 249, so the session number is 1 to 250 and fits the single byte
    // SendIdentify sends.
    FSessionNumber = static_cast<std::int32_t>(QRandomGenerator::global()->bounded(250)) + 1;
    if (!HasLogHandler())
        return;
    Log("\n===============", 0x0000FF);
    // toUpper applies to the number alone, so the text before it keeps its lower-case x; session
    // 10 is logged as 0x0A.
    LogText(QStringLiteral("===============  USTALANIE SESJI = 0x")
            + QStringLiteral("%1").arg(FSessionNumber, 2, 16, QLatin1Char('0')).toUpper(),
        0x0000FF);
    Log("===============\n", 0x0000FF);
}

// Contexts 0 to 5 are meant for the selected controller, with command 12 as the exception. Callers
// mark such a packet by setting the lowest bit of Dev.
bool TSterownik::IsForSecondController(std::uint8_t Context, std::uint8_t Message) const
{
    return FSelectedController == 2 && Context < 6 && !(Context == ContextCommand && Message == 12);
}

// Sends a command with one argument byte, or puts the argument into the same command if it is
// still queued. Context, message and device must agree for that, so commands to different
// controllers stay apart.
bool TSterownik::SendCommand(std::uint8_t Context, std::uint8_t Message, std::uint8_t Argument, std::uint32_t TimeOut,
    std::uint32_t Retries)
{
    if (!FLink)
        return false;
    std::uint8_t packet[H1 + 1];
    auto* header = Header1(packet);
    header->Initialize(0, Context, Message, 1);
    header->Data()[0] = Argument;
    if (IsForSecondController(Context, Message))
        header->Dev.Value |= 1;

    // The search runs from the newest item back, so the most recent matching command is the one
    // updated.
    for (auto it = FLink->GetTxQue().rbegin(); it != FLink->GetTxQue().rend(); ++it) {
        if (!AwaitsProtocol1(*it))
            continue;
        const MorvPacketHeader1_t_* queued = SinglePacketAt(*it);
        if (queued == nullptr || queued->GetPacketLength() != H1 + 1 || queued->Dev.Value != header->Dev.Value
            || queued->Msg != Message)
            continue;
        // Every fuel switch counts; any other command is sent once, with the
        // newest argument.
        if (Context == ContextCommand && (Message == 1 || Message == 24))
            break;
        // The packet was prepared with its old argument, so it has to be prepared again after the
        // change. Nothing new is queued, and the result simply tells whether the link is valid.
        auto* target = Header1(Bytes(it->Packet) + it->RequestOffset);
        target->Data()[0] = Argument;
        target->PrepareSend(true);
        it->TimeStamp = TCommPort::SystemTime();
        return FLink->IsValid();
    }

    header->PrepareSend(true);
    TMorvPacketsMsg reply;
    TMorvPacketSet::PacketsMsgFromHeader1(reply, packet, sizeof packet, ProgModeAny);
    // The time allowed covers 7 bytes when no reply is awaited and 14 when one is, on top of the
    // caller's TimeOut.
    const std::uint32_t timeOut
        = TimeOut + FLink->CalculateTxTimeOut(reply.Type == TMorvPacketsMsg::NoProtocol ? 7 : 14);
    return FLink->SendPacketData(packet, sizeof packet, timeOut, &reply, 0, Retries, 0);
}

// Whether the command is already queued has to be asked before SendCommand, which puts it there
// itself. The write is booked only after the command was accepted, under the key that
// ConfirmCommand uses later.
bool TSterownik::SendShortCommand(std::uint8_t Command, std::uint8_t Argument, std::uint32_t TimeOut,
    std::uint32_t Retries)
{
    // A command queued already takes the newest argument instead.
    const bool merged = IsCommandWaiting(Command);
    if (!SendCommand(ContextCommand, Command, Argument, TimeOut, Retries))
        return false;
    if (const std::optional<TUnwrittenWrite> stored = StoredByCommand(Command)) {
        const TWriteName name = CurrentWriteName();
        TUnwrittenWrite what = *stored;
        what.Archive = name.Kind() == TWriteName::ArchiveUpload;
        what.Names = name.Captions();
        FUnwrittenWrites.Written(ContextCommand, Command, 0, what, name.Told(), merged);
    }
    return true;
}

// Searches the waiting queue alone; a command already in transmission does not count, as its
// argument can no longer be replaced.
bool TSterownik::IsCommandWaiting(std::uint8_t Command) const
{
    return FLink && std::any_of(FLink->GetTxQue().begin(), FLink->GetTxQue().end(), [&](const TTxQueItem& Item) {
        const MorvPacketHeader1_t_* queued = AwaitsProtocol1(Item) ? SinglePacketAt(Item) : nullptr;
        return queued != nullptr && queued->Dev.Context() == ContextCommand && queued->Msg == Command;
    });
}

void TSterownik::ConfirmCommand(std::uint8_t Command)
{
    FUnwrittenWrites.Confirmed(ContextCommand, Command, 0);
}

// Puts a request on the queue without looking for an equal one, apart from the return request.
// Callers that want merging, such as PollLiveData, search the queue first.
bool TSterownik::QueueRequest(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
    std::uint32_t Length, std::uint32_t TimeOut, std::uint32_t Retries, std::int32_t UserData)
{
    if (!IsLinkValid() || Length > MorvPacketHeader1_t_::DataLength_MAX || (Length != 0 && Data == nullptr))
        return false;
    auto& queue = FLink->GetTxQue();
    auto position = queue.end();
    if (Context == 1 && Message == ReturnMessage) {
        // The return request overtakes queued requests that await controller
        // replies, and is never queued twice in a row.
        auto it = queue.end();
        // Walks back over the items that await a controller reply and stops at the first other
        // one. With a panel packet followed by requests A and B, the return request lands between
        // the panel packet and A.
        while (it != queue.begin()) {
            const TTxQueItem& item = *std::prev(it);
            if (AwaitsControllerReply(item)) {
                --it;
                continue;
            }
            // If the item it stopped at is already a bare return request, the job is done and
            // nothing is added.
            const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Bytes(item.Packet));
            if (Size(item.Packet) == H1 && header->IsValid() && header->GetDataLength() == 0
                && Bytes(item.Packet)[4] == 0x02 && Bytes(item.Packet)[5] == ReturnMessage)
                return true;
            break;
        }
        position = it;
    }

    TTxQueItem item;
    item.Packet.resize(Length + H1);
    item.TimeOut = TimeOut;
    item.Retries = Retries;
    // The item goes into the queue empty and is filled in place through this reference, so the
    // queue must not be processed before the end of the method.
    TTxQueItem& queued = *queue.insert(position, std::move(item));

    std::uint8_t* bytes = Bytes(queued.Packet);
    if (Length != 0)
        std::memcpy(bytes + H1, Data, Length);
    auto* header = Header1(bytes);
    header->Initialize(0, Context, Message, static_cast<std::uint16_t>(Length));
    if (IsForSecondController(Context, Message))
        header->Dev.Value |= 1;
    header->PrepareSend(true);
    // The awaited reply is worked out from the finished packet, so this follows PrepareSend. Only
    // when a reply is expected does the time-out grow by the time for 12 more bytes.
    TMorvPacketSet::PacketsMsgFromHeader1(queued.Reply, bytes, Size(queued.Packet), ProgModeAny);
    queued.UserData = UserData;
    if (!queued.Reply.Reply.IsEmpty())
        queued.TimeOut += FLink->CalculateTxTimeOut(12);
    FLink->QueItemInit(queued, false);
    return FLink->ProcessQueue(ptrSending);
}

bool TSterownik::QueueRequestArray(std::uint8_t Context, std::uint8_t Message, const QByteArray& Data,
    std::uint32_t TimeOut, std::uint32_t Retries, std::int32_t UserData)
{
    return QueueRequest(Context, Message, reinterpret_cast<const std::uint8_t*>(Data.constData()),
        static_cast<std::uint32_t>(Data.size()), TimeOut, Retries, UserData);
}

// Area and page share the message byte: area 8 with page 3 gives 0x83. Only the low four bits of
// Page are used.
bool TSterownik::SendRequest(std::uint8_t Area, std::uint8_t Page)
{
    return QueueRequest(1, static_cast<std::uint8_t>(Area * 16 + (Page & 15)), nullptr, 0, DefaultTimeOut,
        DefaultRetries, 0);
}

// Chooses the shortest packet form for the write, then either refreshes an equal write still in
// the queue or queues a new one. Data points at the first byte to send, not at the start of the
// image; Offset tells where that byte belongs.
bool TSterownik::WriteData(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Data,
    std::uint32_t TotalSize, std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
{
    // Offset is compared first, so the subtraction cannot wrap, and Length is then measured
    // against what is left. An empty write is refused.
    if (!FLink || Data == nullptr || Length == 0 || Offset > TotalSize || Length > TotalSize - Offset)
        return false;
    const std::uint32_t page = BlockSize != 0 ? Offset / BlockSize : 0;
    bool second = IsForSecondController(Context, Message);

    unsigned h;
    if ((Context == 6 && Message == 242) || Message == 255) {
        // A page number takes two bytes only above 256 blocks: 65536 bytes in blocks of 256 need
        // one byte, 131072 need two.
        h = BlockSize != 0 && TotalSize / BlockSize > 256 ? 8 : 7;
        if (Message == 255)
            second = false;
    } else if (Length == BlockSize && Offset % BlockSize == 0 && page < 15) {
        // One whole aligned block needs no address bytes, because its page replaces the low four
        // bits of the message: offset 512 in blocks of 256 turns 0x8F into 0x82. Page 15 is left
        // out, as that value marks the addressed form.
        h = 6;
        Message = static_cast<std::uint8_t>((Message & 0xF0) | page);
    } else {
        // Every other write names its offset and length, two bytes each with the low byte first.
        h = 10;
    }
    if (h - H1 + Length > MorvPacketHeader1_t_::DataLength_MAX)
        return false;

    TPacketBytes packetBytes;
    packetBytes.resize(h + Length);
    std::uint8_t* packet = Bytes(packetBytes);
    std::uint8_t* address = packet + H1;
    if (h == 7) {
        address[0] = static_cast<std::uint8_t>(page);
    } else if (h == 8) {
        address[0] = static_cast<std::uint8_t>(page);
        address[1] = static_cast<std::uint8_t>(page >> 8);
    } else if (h == 10) {
        address[0] = static_cast<std::uint8_t>(Offset);
        address[1] = static_cast<std::uint8_t>(Offset >> 8);
        address[2] = static_cast<std::uint8_t>(Length);
        address[3] = static_cast<std::uint8_t>(Length >> 8);
    }
    std::memcpy(packet + h, Data, Length);
    auto* header = Header1(packet);
    header->Initialize(0, Context, Message, static_cast<std::uint16_t>(h - H1 + Length));
    if (second)
        header->Dev.Value |= 1;
    const std::uint32_t packetLength = h + Length;
    // What the answer confirms, booked once the write is on its way.
    const auto awaited = [&](bool Queued, bool Merged) {
        // An addressed write is booked under its offset, cut to the 16 bits the packet carries.
        // The page form uses 0, as its message already tells the pages apart.
        if (Queued)
            AwaitWrite(Context, header->Msg, h == 10 ? Offset & 0xFFFF : 0, Message >> 4, Offset, Length, Merged);
        return Queued;
    };

    // The newest data win: a write of the same address still queued takes
    // the new bytes instead of a second write.
    for (auto it = FLink->GetTxQue().rbegin(); it != FLink->GetTxQue().rend(); ++it) {
        if (!AwaitsProtocol1(*it) || Size(it->Packet) <= it->RequestOffset + h)
            continue;
        const MorvPacketHeader1_t_* queued = SinglePacketAt(*it);
        // Device, message and total length must all agree, so a longer or shorter write of the
        // same offset is queued separately.
        if (queued == nullptr || queued->Dev.Value != header->Dev.Value || queued->Msg != header->Msg
            || queued->GetPacketLength() != packetLength)
            continue;
        std::uint8_t queuedAddress[4];
        QueuedAddress(*queued, h - H1, queuedAddress);
        // In the page form there are no address bytes to compare, and the message that matched
        // above already holds the page.
        if (std::memcmp(queuedAddress, address, h - H1) != 0)
            continue;
        auto* target = Header1(Bytes(it->Packet) + it->RequestOffset);
        // Address and data are overwritten together with plain bytes, because PrepareSend below
        // encodes the packet anew.
        std::memcpy(target->Data(), address, packetLength - H1);
        target->PrepareSend(true);
        it->TimeStamp = TCommPort::SystemTime();
        // The mark is only added: a later write that is not from an archive leaves it on the
        // merged packet.
        if (FArchives.TagsWrites())
            it->UserData |= udArchiveWrite;
        return awaited(FLink->IsValid(), true);
    }

    header->PrepareSend(true);
    TMorvPacketsMsg reply;
    TMorvPacketSet::PacketsMsgFromHeader1(reply, packet, packetLength, ProgModeAny);
    return awaited(FLink->SendPacketData(packetBytes, FLink->CalculateTxTimeOut(h + Length + 10) + DefaultTimeOut,
                       &reply, 0, DefaultRetries, FArchives.TagsWrites() ? udArchiveWrite : 0, false),
        false);
}

// Books a write under context, message and key, the three values its confirmation must repeat.
// Writes of the OBD module's settings count as settings, and apart from them only context 2 is
// booked.
void TSterownik::AwaitWrite(std::uint8_t Context, std::uint8_t Message, std::uint32_t Key, std::uint8_t Area,
    std::uint32_t Offset, std::uint32_t Length, bool Merged)
{
    // The firmware's blocks are the upload's own to follow. The model's own
    // writes are booked too, so that a user's write merged into their
    // packet is answered with it, but never told.
    const TWriteName name = CurrentWriteName();
    TUnwrittenWrite what{ Area, Offset, Length, name.Kind() == TWriteName::ArchiveUpload, name.Captions() };
    if (Context == TObdModule::Context && Message == TObdModule::SettingsWriteMessage)
        what.Area = TUnwrittenWrite::SettingsArea;
    else if (Context != 2 || Message == 255)
        return;
    FUnwrittenWrites.Written(Context, Message, Key, what, name.Told(), Merged);
}

// A device behind the controller has contexts of its own: its bookings are
// kept apart from the controller's by the high bit.
constexpr std::uint8_t DeviceContext(std::uint8_t Device)
{
    // Device 4 becomes 0x84, which no controller context used here can equal.
    return static_cast<std::uint8_t>(0x80 | Device);
}

// Unlike a controller write it is told to the user only for a name of the Users kind, and it is
// never treated as merged.
void TSterownik::AwaitDeviceWrite(std::uint8_t Device, std::uint8_t Message, std::uint32_t Offset, std::uint32_t Count)
{
    const TWriteName name = CurrentWriteName();
    FUnwrittenWrites.Written(DeviceContext(Device), Message, Offset,
        { TUnwrittenWrite::DeviceArea, Offset, Count, false, name.Captions() }, name.Kind() == TWriteName::Users,
        false);
}

void TSterownik::SettleDeviceWrite(std::uint8_t Device, std::uint8_t Message, std::uint32_t Offset)
{
    FUnwrittenWrites.Confirmed(DeviceContext(Device), Message, Offset);
}

// The innermost named write counts, since BeginWrite and EndWrite work as a stack. Without one,
// the write belongs to an archive upload or to the model itself.
TWriteName TSterownik::CurrentWriteName() const
{
    if (!FWriteNames.empty())
        return FWriteNames.back();
    return FArchives.TagsWrites() ? TWriteName::OfArchiveUpload() : TWriteName::OfModel();
}

// The link must be valid and connecting must have reached stage 10. After that the module has to
// be present, or the controller identified and not in its boot loader.
bool TSterownik::CanSendWrite(TTarget Target) const
{
    if (!IsLinkValid() || FConnectStage < 10)
        return false;
    return Target == ToObdModule ? FObd.Module().Present : FIdentified && !ActiveBlock.IsBootLoader();
}

bool TSterownik::WaitsForController() const
{
    constexpr std::int32_t Searching = 6;
    return IsLinkValid() || FLinkResult == Searching;
}

// The name is pushed before anything is tested, so it is on the stack even when the result is
// false. Each call therefore needs its EndWrite, whatever was returned.
bool TSterownik::BeginWrite(const TWriteName& Name, TTarget Target)
{
    FWriteNames.push_back(Name);
    // The model's own writes and an archive's keep the tests of their own.
    if (Name.Kind() != TWriteName::Users || CanSendWrite(Target))
        return true;
    // Nothing waits for a controller that may never be this one: the edit
    // stays in the image, which the next read replaces, and the user learns
    // at once that it went nowhere. With no port open the image is edited on
    // its own, as a settings file is.
    if (WaitsForController()) {
        // A refused write has no place in the image to report, so area, offset and length are 0
        // and just the captions count.
        FUnwrittenWrites.Refused({ 0, 0, 0, false, Name.Captions() });
        NotifyOwner(ceSettingsNotWritten, 0, 0);
    }
    return false;
}

void TSterownik::EndWrite()
{
    FWriteNames.pop_back();
}

// Image is the start of the whole block and is moved on by Offset here. The low four bits of 15
// stand for an addressed write until WriteData puts a page number there.
bool TSterownik::WriteBlock(std::uint8_t Block, const std::uint8_t* Image, std::uint32_t TotalSize,
    std::uint32_t BlockSize, std::uint32_t Length, std::uint32_t Offset)
{
    if (Image == nullptr || Offset > TotalSize)
        return false;
    return WriteData(2, static_cast<std::uint8_t>(Block * 16 + 15), Image + Offset, TotalSize, BlockSize, Length,
        Offset);
}

// Finds addressed writes by their starting offset alone, without regard to their length. A byte
// that lies inside a longer queued write is not found.
bool TSterownik::IsWriteWaiting(std::uint8_t Context, std::uint8_t Message, std::uint32_t Offset) const
{
    if (!FLink)
        return false;
    constexpr unsigned AddressLength = 4;
    return std::any_of(FLink->GetTxQue().begin(), FLink->GetTxQue().end(), [&](const TTxQueItem& Item) {
        const MorvPacketHeader1_t_* queued = AwaitsProtocol1(Item) ? SinglePacketAt(Item) : nullptr;
        if (queued == nullptr || queued->Dev.Context() != Context || queued->Msg != Message
            || queued->GetPacketLength() < H1 + AddressLength)
            return false;
        std::uint8_t address[AddressLength];
        QueuedAddress(*queued, AddressLength, address);
        // The first two address bytes hold the offset, low byte first: 0x2C and 0x01 give 300.
        return static_cast<std::uint32_t>(address[0] | address[1] << 8) == Offset;
    });
}

// Uses FLink without testing it, so the caller must have done that, as PollLiveData does with
// IsLinkValid.
TTxQueItem* TSterownik::FindQueuedLiveRequest()
{
    const bool second = FSelectedController == 2;
    const std::uint8_t replyDevice = MorvPacketDev1_t_::Make(second ? 2 : 1, second, 0, 3);
    const std::uint8_t requestDevice = MorvPacketDev1_t_::Make(0, second, 0, 3);
    for (auto it = FLink->GetTxQue().rbegin(); it != FLink->GetTxQue().rend(); ++it) {
        const std::uint16_t awaited = it->Reply.Reply.Slot[0];
        if (!AwaitsProtocol1(*it) || awaited == TMorvReplySlots::EmptySlot)
            continue;
        // A retried request carries a return request in front of it.
        const std::uint8_t awaitedDevice = static_cast<std::uint8_t>(awaited);
        // The mask 0xEE leaves bits 0 and 4 of the device byte out of the comparison. The request
        // must be a bare header behind RequestOffset, and its own device byte must match exactly.
        if ((awaitedDevice & 0xEE) != (replyDevice & 0xEE) || Size(it->Packet) != it->RequestOffset + H1
            || Bytes(it->Packet)[it->RequestOffset + 4] != requestDevice)
            continue;
        return &*it;
    }
    return nullptr;
}

// Keeps at most one live request per controller waiting in the queue: a queued one is brought up
// to date, and a new one is added only if none is found.
bool TSterownik::PollLiveData()
{
    if (!IsLinkValid())
        return false;
    FPollClock->SetTag(ppPolling);
    if (!FPollClock->Enabled()) {
        FPollClock->SetPeriodic(true);
        FPollClock->SetEnabled(true);
    }
    if (TTxQueItem* item = FindQueuedLiveRequest()) {
        std::uint8_t* bytes = Bytes(item->Packet) + item->RequestOffset;
        // The awaited reply follows from the message byte, so when that changes the packet is
        // prepared again and the old reply is cleared before the new one is worked out.
        if (bytes[5] != FLiveRequestByte) {
            bytes[5] = FLiveRequestByte;
            Header1(bytes)->PrepareSend(true);
            item->Reply.Clear();
            TMorvPacketSet::PacketsMsgFromHeader1(item->Reply, bytes, H1, ProgModeAny);
        }
        item->TimeStamp = TCommPort::SystemTime();
        return true;
    }
    return QueueRequest(3, FLiveRequestByte, nullptr, 0, DefaultTimeOut, DefaultRetries, 0);
}

bool TSterownik::SendIdentify(bool Second, bool WithReturn, std::uint32_t TimeOut, std::uint32_t Retries)
{
    if (!FLink)
        return false;
    std::uint8_t bytes[H1 + H1 + 1];
    unsigned length = 0;
    // The return request goes in front of the identification in the same transmission, and only
    // for the first controller.
    if (WithReturn && !Second) {
        Header1(bytes)->Initialize(0, 1, ReturnMessage, 0);
        Header1(bytes)->PrepareSend(true);
        length = H1;
    }
    auto* request = Header1(bytes + length);
    request->Initialize(0, 0, 0, 1);
    request->Data()[0] = static_cast<std::uint8_t>(FSessionNumber);
    if (Second)
        request->Dev.Value |= 1;
    request->PrepareSend(true);
    TMorvPacketsMsg reply;
    // The reply is worked out from the identification request alone, so a return request in front
    // of it is not waited for.
    TMorvPacketSet::PacketsMsgFromHeader1(reply, bytes + length, H1 + 1, ProgModeAny);
    length += H1 + 1;
    return FLink->SendPacketData(bytes, length, FLink->CalculateTxTimeOut(length + 100) + TimeOut, &reply, 0, Retries,
        0);
}

// The lock goes out either as ordinary settings bytes or as a packet of its own. The first way
// changes the image at once and has to undo that if it cannot be sent; the second leaves the image
// alone.
bool TSterownik::SendPasswordLock(bool ThroughSettings, const std::uint8_t Code[3], const TWriteName& Name)
{
    if (!IsLinkValid())
        return false;
    if (ThroughSettings) {
        const TNamedWrite write(*this, Name);
        if (!write.CanSend())
            return false;
        // Writing is called before the bytes change, so that Restore can bring the former ones
        // back here or in ClearTxQueue.
        FUnconfirmedLock.Writing(Settings.data());
        std::memcpy(Settings.data() + 253, Code, 3);
        Settings[252] = 0xAA;
        if (WriteSettingsBytes(TUnconfirmedLock::Address, TUnconfirmedLock::Size))
            return true;
        FUnconfirmedLock.Restore(Settings.data());
        return false;
    }
    // Two packets share one buffer: the code with its three bytes, then the bare request that
    // SendRequest(8, 0) would make. The reply to that second one is what the link waits for.
    std::uint8_t bytes[H1 + 3 + H1];
    MorvPacketHeader1_t_::MakeLockCodePacket(Header1(bytes), Code, 0);
    auto* closing = Header1(bytes + H1 + 3);
    closing->Initialize(0, 1, 128, 0);
    if (FSelectedController == 2) {
        Header1(bytes)->Dev.Value |= 1;
        closing->Dev.Value |= 1;
    }
    Header1(bytes)->PrepareSend(true);
    closing->PrepareSend(true);
    TMorvPacketsMsg reply;
    TMorvPacketSet::PacketsMsgFromHeader1(reply, bytes + H1 + 3, H1, ProgModeAny);
    return FLink->SendPacketData(bytes, sizeof bytes, FLink->CalculateTxTimeOut(271) + DefaultTimeOut, &reply, 0,
        DefaultRetries, 0);
}

// SendCommand never merges command 1, so two calls send two switches; merging them would lose one.
bool TSterownik::SendFuelSwitch()
{
    return SendShortCommand(1, 0, DefaultTimeOut, DefaultRetries);
}

bool TSterownik::SendForcedSwitch(bool Gas)
{
    return SendShortCommand(24, Gas ? 1 : 0, DefaultTimeOut, DefaultRetries);
}

bool TSterownik::SendSound(std::uint8_t Sound)
{
    // Sounds count from 1 for the caller and from 0 in the command, so sound 3 is sent as 2 and 0
    // means that there is nothing to play.
    if (Sound == 0)
        return false;
    if (FSwitch.HasDigitalPanel())
        return FSwitchPanel.PlayPanelSound(Sound);
    return SendShortCommand(17, static_cast<std::uint8_t>(Sound - 1), DefaultTimeOut, DefaultRetries);
}

// The result tells whether the packet got a lead-in, not whether it was queued; for that the
// caller must look at Item. Both pointers lead into the queued item, so the data have to be filled
// in and FinishDevicePacket called before the queue changes.
bool TSterownik::QueueDevicePacket(TTxQueItem*& Item, std::uint8_t*& Header, std::uint32_t PacketLength,
    std::uint8_t SecondDevice, std::uint8_t Message, std::uint8_t FirstDevice, std::uint8_t Argument)
{
    Item = nullptr;
    Header = nullptr;
    if (!FLink || PacketLength < H2 || PacketLength > MorvPacketHeader2_t_::PacketLength_MAX)
        return false;
    auto& queue = FLink->GetTxQue();
    bool leadIn = true;
    auto position = queue.end();
    // The search runs from the end back to the newest device packet. With a panel packet and its
    // return request queued, the new packet first takes the place before the return request, then
    // the one right behind the panel packet, which is the same place, and needs no lead-in.
    for (auto it = queue.end(); it != queue.begin();) {
        --it;
        // A panel packet that awaits no reply still opens or uses the
        // pass-through: the new one follows it, never goes before its lead-in.
        if (it->Reply.Type == MorvPacketHeader2_t_::ProtocolIndex || (it->UserData & udDevicePacket)) {
            position = std::next(it);
            leadIn = false;
            break;
        }
        if (it->UserData & udPassThrough) {
            position = it;
            leadIn = false;
        }
    }

    TTxQueItem item;
    item.Packet.resize(PacketLength + (leadIn ? LeadIn : 0));
    // The real time-out is set in FinishDevicePacket, once the packet is complete.
    item.TimeOut = TTxQueItem::TimeOutNone;
    TTxQueItem& queued = *queue.insert(position, std::move(item));

    queued.UserData = udDevicePacket;
    std::uint8_t* bytes = Bytes(queued.Packet);
    if (leadIn) {
        queued.UserData |= udPassThrough;
        Header1(bytes)->MakeHeader1Msg240(0);
        Header1(bytes)->PrepareSend(true);
        bytes += LeadIn;
    }
    auto* header = reinterpret_cast<MorvPacketHeader2_t_*>(bytes);
    header->Initialize(FirstDevice, SecondDevice, Message, static_cast<std::uint16_t>(PacketLength));
    header->Session = Argument;
    Item = &queued;
    Header = bytes;
    return leadIn;
}

// Completes an item from QueueDevicePacket. The data must already be in the packet, because
// PrepareSend works on its contents and the awaited reply is read from the result.
bool TSterownik::FinishDevicePacket(TTxQueItem& Item, std::uint8_t* Header, std::uint32_t ExtraTimeOut, bool LeadIn,
    bool AwaitReply)
{
    if (!FLink)
        return false;
    auto* header = reinterpret_cast<MorvPacketHeader2_t_*>(Header);
    header->PrepareSend(true);
    if (AwaitReply)
        TMorvPacketSet::PacketsMsgFromHeader2(Item.Reply, Header, Size(Item.Packet), ProgModeAny);
    // Ten bytes are allowed on top of the packet, and the sum is doubled for device 4, the panel:
    // a packet of 30 bytes is timed as 80.
    std::uint32_t n = Size(Item.Packet) + 10;
    if (header->Second == 4)
        n *= 2;
    Item.TimeOut = FLink->CalculateTxTimeOut(n) + ExtraTimeOut;
    FLink->QueItemInit(Item, false);
    if (!FLink->ProcessQueue(ptrSending))
        return false;
    // The packet that opened the pass-through also closes it with a return request. Later device
    // packets are placed before that request and so share the same pass-through.
    if (LeadIn)
        QueueRequest(1, ReturnMessage, nullptr, 0, 0, 0, udPassThrough);
    return true;
}

bool TSterownik::SendDevicePacket(std::uint8_t SecondDevice, std::uint8_t Message, const std::uint8_t* Data,
    std::uint32_t Length, std::uint32_t ExtraTimeOut, std::uint32_t Retries, bool AwaitReply, std::uint8_t FirstDevice,
    std::uint8_t Argument)
{
    // Without data the length is taken as 0, so a bare header is sent.
    if (Data == nullptr)
        Length = 0;
    TTxQueItem* item;
    std::uint8_t* header;
    const bool leadIn = QueueDevicePacket(item, header, Length + H2, SecondDevice, Message, FirstDevice, Argument);
    // The pointers are tested because a false leadIn is also the normal result for a packet that
    // joins an open pass-through.
    if (item == nullptr || header == nullptr)
        return false;
    item->Retries = Retries;
    if (Length != 0)
        std::memcpy(header + H2, Data, Length);
    return FinishDevicePacket(*item, header, ExtraTimeOut, leadIn, AwaitReply);
}

// A null data pointer makes this a bare header, with the queueing and time-outs of
// SendDevicePacket.
bool TSterownik::SendDeviceCommand(std::uint8_t SecondDevice, std::uint8_t Message, std::uint32_t ExtraTimeOut,
    std::uint32_t Retries, bool AwaitReply, std::uint8_t FirstDevice, std::uint8_t Argument)
{
    return SendDevicePacket(SecondDevice, Message, nullptr, 0, ExtraTimeOut, Retries, AwaitReply, FirstDevice,
        Argument);
}
