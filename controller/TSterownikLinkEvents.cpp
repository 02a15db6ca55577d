// The model's handlers of the packet link's events: what the line's
// happenings change in the model, the traffic log written through the
// owner's log handler and the filter that keeps its categories apart.
#include "controller/TSterownik.h"

#include "controller/TLinkClosedInfo.h"
#include "foundation/MyString.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "platform/vcl/EOutOfMemory.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// Bytes that come before the data in each protocol. A received packet shorter than its header is
// rejected, and one of exactly this length gets no data line in the log.
constexpr unsigned H1 = MorvPacketHeader1_t_::DataOffset;
constexpr unsigned H2 = MorvPacketHeader2_t_::DataOffset;
constexpr std::uint8_t LeadInMessage = 240;
constexpr std::uint8_t ReturnMessage = 241;
constexpr std::uint8_t SwitchPanelDevice = 4;
constexpr std::uint8_t PcDevice = 1;
// Awaited replies (message << 8 | device byte) the loss handler tells apart.
constexpr std::uint16_t FirstIdentification = 0x0020;
// Message 0 with device byte 0x41, which is receiver 2 and context 0; the first identification's
// 0x20 is receiver 1 and context 0.
constexpr std::uint16_t SecondIdentification = 0x0041;
// Message 241 (0xF1) with device byte 0x8C, which splits into receiver 4 (the top three bits) and
// context 6 (bits 1-3).
constexpr std::uint16_t ObdModuleSession = 0xF18C;

// Log colours carry red in the low byte and blue in the third, so 0x0000FF is red and the 0xCC0000
// used for received protocol 1 packets is a blue.
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Black = 0;
constexpr std::uint32_t Fuchsia = 0xFF00FF;

// The position in the table is the bit number in the error mask, so the reserved names must keep
// their places: bit 8 has to find cErrTxFull and bit 15 cErrMode.
const char* const CommErrorNames[16] = { "cErrRxOver", "cErrRxOverrun", "cErrRxParity", "cErrRxFrame", "cErrRxBreak",
    "cErrReserved_5", "cErrReserved_6", "cErrReserved_7", "cErrTxFull", "cErrPTO", "cErrIOE", "cErrDNS", "cErrOOP",
    "cErrReserved_13", "cErrReserved_14", "cErrMode" };

// Indexed by the numeric value of TPacketTxReason, so the order must follow that enumeration.
const char* const ReasonNames[8] = { "ptrManual", "ptrPortClosed", "ptrRxTimeOut", "ptrRxEmpty", "ptrRxIncome",
    "ptrSending", "ptrWriteCompleted", "ptrTxTimeOut" };

// A reason beyond the table is logged as its number instead of reading past the end.
QString ReasonName(TPacketTxReason Reason)
{
    return Reason < std::size(ReasonNames) ? QString::fromLatin1(ReasonNames[Reason]) : QString::number(Reason);
}

// The names of the set error bits, each appended with Separator before it
// (the first without).
QString ErrorNames(TCommErrorMask Errors, const QString& Separator, QString Text = {})
{
    // A mask of 0x0009 with " | " gives "cErrRxOver | cErrRxFrame". When Text already holds
    // something, such as "CS", the separator goes before the first name too.
    for (unsigned bit = 0; bit < std::size(CommErrorNames); ++bit)
        if (Errors & (1u << bit)) {
            if (!Text.isEmpty())
                Text += Separator;
            Text += QString::fromLatin1(CommErrorNames[bit]);
        }
    return Text;
}

QString Dump(const void* Bytes, std::uint32_t Count)
{
    return MyString::ByteString2HexW(Bytes, Count, QLatin1Char(' '), false, true);
}

QString Time(std::uint64_t Stamp)
{
    // The fixed width of 12 keeps the columns aligned; DataLine leaves twelve spaces in the place
    // of the stamp.
    return QStringLiteral("%1").arg(Stamp, 12);
}

QString TrafficTime()
{
    return Time(static_cast<std::uint64_t>(TCommPort::SystemTime()));
}

// "Dat(n Bytes):" lines of the two protocols, aligned under the dump.
QString DataLine(std::uint32_t Count, const QString& Dump, bool Protocol2)
{
    return QStringLiteral("            \tDat(%1 Bytes):").arg(Count, 3) + QString(Protocol2 ? 31 : 19, QLatin1Char(' '))
        + Dump;
}

} // namespace

// ---- log flags

void TSterownik::SetLogLiveValues(bool On)
{
    FLogFlags = static_cast<std::uint8_t>(On ? FLogFlags | LogLiveValuesBit : FLogFlags & ~LogLiveValuesBit);
}

void TSterownik::SetLogRxSpeed(bool On)
{
    FLogFlags = static_cast<std::uint8_t>(On ? FLogFlags | LogRxSpeedBit : FLogFlags & ~LogRxSpeedBit);
}

// Decides by the header bytes alone whether a received packet is logged. It gets no length and
// reads up to byte 5, so the caller must first make sure that a whole header is there, as
// HandlePacketReceived does.
bool TSterownik::IsTrafficLogged(TMorvPacketType Type, const std::uint8_t* Packet) const
{
    if (!HasLogHandler())
        return false;
    if (Type == mptProtocol1) {
        const std::uint8_t device = Packet[4];
        const std::uint8_t message = Packet[5];
        // Bits 1-3 of the device byte are the context and bits 5-7 the receiver: 0x26 is context 3
        // for receiver 1.
        switch ((device >> 1) & 7) {
        case 0:
            if (message == 1 && !FLogOperatingState)
                return false;
            break;
        case 1:
            if ((message == LeadInMessage || message == ReturnMessage) && !FLogSwitchPanel)
                return false;
            break;
        // Context 3 needs the live-values flag first and then passes the same message checks as
        // context 6, hence the fall through.
        case 3:
            if (!(FLogFlags & LogLiveValuesBit))
                return false;
            [[fallthrough]];
        case 6:
            if ((message == 131 && !FLogOperatingState) || (message == 129 && !FObd.LogsLiveValues()))
                return false;
            break;
        default:
            break;
        }
        // Packets with receiver 0 appear only when the echo is logged.
        return (device >> 5) != 0 || FLogEcho;
    }
    if (Type == mptProtocol2) {
        if (!FLogSwitchPanel && (Packet[3] == SwitchPanelDevice || Packet[2] == SwitchPanelDevice))
            return false;
        return Packet[2] != PcDevice || FLogEcho;
    }
    return true;
}

// Returns a new array and leaves Bytes as it was. A position outside the array is clamped to its
// start or end, while a negative count or a result longer than an int can hold throws
// EOutOfMemory.
QByteArray TSterownik::InsertBytes(const QByteArray& Bytes, qsizetype Position, const std::uint8_t* Inserted,
    qsizetype Count)
{
    // The order of the tests matters: once Count is known not to be negative, the subtraction
    // cannot overflow, and once that test has passed, neither can the sum in the last one.
    if (Count < 0 || Bytes.size() > std::numeric_limits<qsizetype>::max() - Count
        || Bytes.size() + Count > static_cast<qsizetype>(std::numeric_limits<int>::max()))
        throw EOutOfMemory(QStringLiteral("DynArray length overflow"));
    const qsizetype at = std::clamp<qsizetype>(Position, 0, Bytes.size());
    QByteArray result;
    result.reserve(Bytes.size() + Count);
    result.append(Bytes.constData(), at);
    result.append(reinterpret_cast<const char*>(Inserted), Count);
    result.append(Bytes.constData() + at, Bytes.size() - at);
    return result;
}

// ---- handlers

void TSterownik::HandlePacketReceived(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t PacketLength, TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
    const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit)
{
    // Later steps read the header and dump the bytes, so an empty delivery ends here and leaves
    // CanTransmit as the caller set it.
    if (Buffer == nullptr || BufferSize == 0)
        return;
    const unsigned headerSize = PacketType == mptProtocol2 ? H2 : H1;
    // The awaited replies are pruned before the packet is checked for completeness, so even a
    // packet rejected below can change CanTransmit. Packets with receiver 0 in the top bits of
    // byte 4 are left out.
    if (PacketType == mptProtocol1 && BufferSize >= H1 && Buffer[4] >> 5 != 0) {
        TMorvPacketsMsg awaited;
        awaited.Type = mptProtocol1;
        awaited.Reply = ExpectedReply;
        CanTransmit = PruneAwaitedReplies(Buffer, awaited);
    }

    // Nothing past this point sees a damaged packet: a buffer of 10 bytes for a packet length of
    // 14, a length below the header size or a bad checksum ends in a red log line at most. The
    // traffic filter is not asked, so these lines appear whatever categories are switched off.
    if (BufferSize < PacketLength || PacketLength < headerSize
        || (Result.Status & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum))) {
        if (!HasLogHandler())
            return;
        // A packet that is both incomplete and has a bad checksum gives " Err: CS | PL,", with the
        // names of the port errors added after PL.
        QString errors;
        if (Result.Status & TMorvPacketState::BadCheckSum)
            errors = QStringLiteral("CS");
        if (Result.Status & TMorvPacketState::Incomplete)
            errors += errors.isEmpty() ? QStringLiteral("PL") : QStringLiteral(" | PL");
        errors = ErrorNames(CommErrors, QStringLiteral(" | "), errors);
        if (!errors.isEmpty())
            errors = QStringLiteral(" Err: ") + errors + QLatin1Char(',');
        LogText(QStringLiteral("%1\tR%2 (%3 Bytes,%4 PacketLength: %5): %6")
                    .arg(TrafficTime())
                    .arg(PacketType + 1)
                    .arg(BufferSize, 3)
                    .arg(errors)
                    .arg(PacketLength)
                    .arg(Dump(Buffer, BufferSize)),
            Red);
        return;
    }

    // The filter looks at the bytes as received, and its answer also governs the data line further
    // down, so the two lines of a packet appear or stay away together.
    const bool logged = IsTrafficLogged(PacketType, Buffer);
    if (logged) {
        const std::uint32_t colour = PacketType == mptProtocol1 ? 0xCC0000
            : PacketType == mptProtocol2                        ? 0x00CC00
                                                                : 0x5A5A5A;
        LogText(QStringLiteral("%1\tR%2 (%3 Bytes): %4")
                    .arg(TrafficTime())
                    .arg(PacketType + 1)
                    .arg(BufferSize, 3)
                    .arg(Dump(Buffer, BufferSize)),
            colour);
    }

    // The plain copy: on the stack for every packet protocol 1 can carry (a
    // live record arrives ten times a second), on the heap only for a longer
    // protocol-2 packet.
    std::array<std::uint8_t, MorvPacketHeader1_t_::PacketLength_MAX> local;
    // Declared outside the branch because packet may point into it until the handlers below have
    // returned.
    std::vector<std::uint8_t> large;
    std::uint8_t* packet = local.data();
    if (PacketLength > local.size()) {
        large.assign(Buffer, Buffer + PacketLength);
        packet = large.data();
    } else {
        // The copy is what RetrieveData works on, so the link's own receive buffer stays
        // unchanged.
        std::copy(Buffer, Buffer + PacketLength, packet);
    }
    if (PacketType == mptProtocol1) {
        auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet);
        // Asked before RetrieveData works on the header in place, so that it tells how the packet
        // arrived. Only a packet that came encoded gets a second line, as the raw dump already
        // shows the data of the others.
        const bool scrambled = header->Encoded();
        header->RetrieveData();
        if (logged && PacketLength > H1 && scrambled)
            LogText(DataLine(PacketLength - H1, Dump(packet + H1, PacketLength - H1), false), 0xCC6666);
        ProcessReply(packet, PacketLength);
    } else if (PacketType == mptProtocol2) {
        reinterpret_cast<MorvPacketHeader2_t_*>(packet)->RetrieveData();
        if (logged && PacketLength > H2)
            LogText(DataLine(PacketLength - H2, Dump(packet + H2, PacketLength - H2), true), 0x66CC66);
        // The model acts on the packet before the switch panel does, and the panel is the one that
        // gets CanTransmit and may change it.
        ActOnBusPacket(packet, PacketLength);
        FSwitchPanel.ProcessPacket(packet, PacketLength, CanTransmit);
    }
}

// Only writes the log: the queue item is read but not changed, and without a log handler nothing
// is done at all. First comes the line with the raw bytes, then, for a packet that awaits a reply,
// a line with its decoded data.
void TSterownik::HandleTransmit(TObject*, TTxQueItem& QueItem, TPacketTxReason Reason)
{
    if (!HasLogHandler())
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(QueItem.Packet.constData());
    const auto size = static_cast<std::uint32_t>(QueItem.Packet.size());

    int type = QueItem.Reply.Type;
    const std::uint16_t first = QueItem.Reply.Reply.Slot[0];
    // A protocol 1 slot holds the message in the high byte and the device byte in the low one:
    // 0xF18C gives receiver 4, context 6 and message 241.
    int receiver = (first & 0xFF) >> 5, context = (first >> 1) & 7, message = first >> 8;
    // For protocol 2 the high byte of the slot is the receiver; the context and message worked out
    // above mean nothing then, and the checks below do not use them.
    if (type == mptProtocol2)
        receiver = first >> 8;
    // With no awaited reply there is nothing to filter by, so the values come from the packet's
    // own header, but only if the bytes are exactly one valid protocol 1 packet. The size test
    // comes first so that the header fields can be read.
    if (first == TMorvReplySlots::EmptySlot) {
        const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(bytes);
        if (size > 5 && header->IsValid() && header->GetPacketLength() == size) {
            type = mptProtocol1;
            receiver = header->GetReceiverID();
            context = header->Dev.Context();
            message = header->Msg;
        }
    }
    if (type == mptProtocol1 && context == 3 && (receiver == 1 || receiver == 2) && !(FLogFlags & LogLiveValuesBit))
        return;
    if (type == mptProtocol2 && receiver == SwitchPanelDevice && !FLogSwitchPanel)
        return;
    if (type == mptProtocol1 && receiver == 1 && context == 1 && (message == LeadInMessage || message == ReturnMessage)
        && !FLogSwitchPanel)
        return;

    // The number after T comes from the item's user data and not from the type used for filtering,
    // which describes the awaited reply.
    const bool protocol2 = QueItem.UserData & udDevicePacket;
    LogText(QStringLiteral("%1\tT%2 (%3 Bytes \t%4): %5")
                .arg(TrafficTime())
                .arg(protocol2 ? 2 : 1)
                .arg(size, 3)
                .arg(ReasonName(Reason))
                .arg(Dump(bytes, size)),
        protocol2 ? 0x008000 : 0x800000);

    // This also keeps the cast below within the two protocols whose headers can be decoded here.
    if (QueItem.NoReply() || QueItem.Reply.Type > mptProtocol2)
        return;
    const auto awaitedType = static_cast<TMorvPacketType>(QueItem.Reply.Type);
    std::uint32_t position = 0, length = 0, scanEnd = 0;
    TMorvPacketState state;
    // A copy, so that whatever RetrievePacket writes into it does not reach the reply the queue
    // item still waits for.
    TMorvPacketsMsg msg = QueItem.Reply;
    // The bounds test on position and length must pass before the copy below, which reads exactly
    // that range.
    if (TMorvConnection::RetrievePacket(bytes, size, { awaitedType }, position, length, scanEnd, state, msg, 0xFF) == 0
        || (state.Status & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum)) || position + length > size)
        return;
    // Decoding works in place, so it is done on a copy; the bytes in the queue item may still have
    // to be sent again.
    std::vector<std::uint8_t> packet(bytes + position, bytes + position + length);
    if (awaitedType == mptProtocol2 && length > H2) {
        reinterpret_cast<MorvPacketHeader2_t_*>(packet.data())->RetrieveData();
        LogText(DataLine(size, Dump(packet.data() + H2, length - H2), true), 0x668066);
    } else if (awaitedType == mptProtocol1 && length > H1) {
        auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
        if (!header->Encoded())
            return;
        header->RetrieveData();
        LogText(DataLine(size, Dump(packet.data() + H1, length - H1), false), 0x806666);
    }
}

// Logs the loss, readies the packet for another try if one is left, and on the last try decides
// what the silence means for the connection. Retries is the number of tries still to come, so 0
// marks the last one.
void TSterownik::HandleReplyLoss(TObject*, TTxQueItem& QueItem, TPacketTxReason Reason)
{
    FSwitchPanel.Answered = 0;
    const auto size = static_cast<std::uint32_t>(QueItem.Packet.size());
    if (HasLogHandler())
        LogText(QStringLiteral("%1\tReply Loss \t%2 (%3 Bytes): %4")
                    .arg(TrafficTime())
                    .arg(ReasonName(Reason))
                    .arg(size, 3)
                    .arg(Dump(QueItem.Packet.constData(), size)),
            Fuchsia);

    const std::uint16_t first = QueItem.Reply.Reply.Slot[0];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(QueItem.Packet.constData());
    // The test for 0x02 and 241 finds a return packet already at the front, so a second loss does
    // not put another one before it. Only requests whose awaited reply names receiver 1 get the
    // prefix.
    if (QueItem.Retries > 0 && size >= H1 && !(bytes[4] == 0x02 && bytes[5] == ReturnMessage)
        && QueItem.Reply.Type == mptProtocol1 && first != TMorvReplySlots::EmptySlot && ((first & 0xFF) >> 5) == 1) {
        // A controller left in a pass-through must come back before the retry.
        std::uint8_t prefix[H1];
        auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(prefix);
        header->Initialize(0, 1, ReturnMessage, 0);
        header->PrepareSend(true);
        QueItem.Packet = InsertBytes(QueItem.Packet, 0, prefix, H1);
        // The request now starts H1 bytes later in the packet, so its offset has to move by the
        // same amount.
        QueItem.RequestOffset += H1;
    }

    const bool lastTry = QueItem.Retries == 0;
    if (QueItem.Reply.Type == mptProtocol1) {
        // A device that stops acknowledging firmware pieces ends the upload;
        // left running it would wait for ever and hold off live data.
        if (lastTry && FUpload.IsRunning() && FUpload.IsAwaiting(mptProtocol1, first))
            FUpload.Finish();
        // The identifications are special because their silence is an answer in itself: the first
        // one, once out of tries, leads to the evaluation of what is connected, and the second
        // needs no action here.
        switch (first) {
        case FirstIdentification:
            if (lastTry)
                EvaluateConnection();
            break;
        case SecondIdentification:
            break;
        case ObdModuleSession: {
            // The session is dropped at each loss, even with tries left; only the restart of the
            // connection waits for the last one, and then for a state of 3 or more.
            const std::int32_t state = FObd.Module().DropSession();
            if (state >= 3 && lastTry)
                StartConnectProcedure(false, true);
            break;
        }
        // An unanswered request of another kind means that the controller is gone, so after its
        // last try the connection starts again from the beginning.
        default:
            if (lastTry)
                StartConnectProcedure(false, true);
            break;
        }
    } else if (QueItem.Reply.Type == mptProtocol2) {
        FSwitchPanel.ProcessReplyLoss(QueItem);
    }
}

void TSterownik::HandleOpening(TObject*, const QString&, std::uint32_t Result)
{
    NotifyOwner(cePortOpening, 0, 0);
    // A non-zero result shows link result 1, and zero shows 6.
    SetLinkResult(Result != 0 ? 1 : 6, false);
    Log("\nPróba otwarcia portu COM - czekaj ...\n", Black);
}

// Ends whatever depended on the line and brings the model back to the unconnected state. The order
// counts: the upload and the confirmed OBD lists are dealt with before FObd.Reset clears the OBD
// side, and the owner is told last, when the model is already consistent.
void TSterownik::HandleClosed(TObject*, const QString&, std::uint32_t Result, TCommCloseReason Reason)
{
    FSwitchPanel.Answered = 0;
    FUpload.Finish();
    FArchives.BreakOffArchiveUpload();
    FObd.KeepConfirmedLists();
    // A lock the controller never confirmed is taken back out of the settings, so that they do not
    // show a state it may not have.
    FUnconfirmedLock.Restore(Settings.data());
    LoseUnwrittenWrites();
    FObd.Reset();
    ClearDeviceKinds();
    FConnectStage = 0;
    ArmConnectDeadline(false);
    FSwitchPanel.GoOffline();
    SetLinkResult(1, false);
    // Lives on the stack and is passed by address, so the owner may use it only during the
    // notification and must copy what it wants to keep.
    TLinkClosedInfo info{ Result, Reason };
    NotifyOwner(ceLinkClosed, reinterpret_cast<std::intptr_t>(&info), 4);
}

void TSterownik::HandleCommError(TObject*, TCommErrorMask Errors)
{
    if (HasLogHandler())
        LogText(QStringLiteral("%1\tComm Error:\t0x%2 [%3]")
                    .arg(TrafficTime())
                    .arg(Errors, 4, 16, QLatin1Char('0'))
                    .arg(ErrorNames(Errors, QStringLiteral(", "))),
            Red);
}

void TSterownik::HandleModemLost(TObject*, std::uint32_t Result)
{
    if (HasLogHandler())
        LogText(QStringLiteral("Błąd portu, Error: %1 (%2)").arg(Result).arg(TCommPort::ErrorToStr(Result)), Red);
    // The loss is logged in either case, but the link is reopened only if it has a port and that
    // port does not report a synchronous open.
    if (FLink && FLink->GetCommPort() && !FLink->GetCommPort()->SynchronousOpen())
        FLink->ReOpen();
}

void TSterownik::HandleRxSpeed(TObject*, std::uint32_t Speed, std::uint64_t SysTime)
{
    if (!HasLogHandler() || !(FLogFlags & LogRxSpeedBit) || !FLink)
        return;
    // Goes on only if exactly one of the two speeds is zero, so the log shows reception starting
    // or stopping: 0 against 200 is written, 180 against 200 is not.
    if ((Speed == 0) == (FLink->GetRxSpeed() == 0))
        return;
    const std::vector<std::uint8_t>& buffer = FLink->RxBuffer();
    LogText(QStringLiteral("%1\tRx Speed:\t%2, Packet Buffer (%3 Bytes): %4")
                .arg(Time(SysTime))
                .arg(Speed, 6)
                .arg(buffer.size(), 3)
                .arg(Dump(buffer.data(), static_cast<std::uint32_t>(buffer.size()))),
        0xC0C0C0);
}

void TSterownik::HandlePacketLoss(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize,
    std::uint32_t Transferred, TCommErrorMask Errors, std::uint32_t)
{
    if (!HasLogHandler())
        return;
    // The dump is bounded by the buffer, while the line still gives the full count: with 300 bytes
    // transferred and a buffer of 256, it says 300 and shows 256. Without a buffer nothing is
    // dumped.
    const std::uint32_t shown = Buffer != nullptr ? std::min(Transferred, BufferSize) : 0;
    LogText(QStringLiteral("%1\tPacket Loss:\tErr:0x%2 [%3] (%4 Bytes)\r\nRx: %5")
                .arg(TrafficTime())
                .arg(Errors, 4, 16, QLatin1Char('0'))
                .arg(ErrorNames(Errors, QStringLiteral(", ")))
                .arg(Transferred, 3)
                .arg(Dump(Buffer, shown)),
        Red);
}
