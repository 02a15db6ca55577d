// The receive side of the packet link: the receive buffer, packet delivery,
// reply matching, lost replies and the receive timer.
#include "foundation/TPrecTimer.h"
#include "link/TBusyFlag.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "link/TMorvPacket1.h"
#include "link/TMorvPacket2.h"
#include "link/TMorvPacketSet.h"
#include "link/ThenAlways.h"

#include <algorithm>

const TRetrievePacketMethod TMorvConnection::PacketsGetMethod[2]
    = { &TMorvPacket1::RetrievePacket, &TMorvPacket2::RetrievePacket };

namespace {

using S = TMorvPacketState;
constexpr std::uint8_t IncompleteOrBad = S::Incomplete | S::BadCheckSum;

// A state passes a status mask when it is no worse than the mask, also in
// the bits incomplete and bad checksum taken alone.
bool Acceptable(std::uint8_t State, TMorvMsgStatusMask Mask)
{
    return State <= Mask && (State & IncompleteOrBad) <= (Mask & IncompleteOrBad);
}

} // namespace

// ---------------------------------------------------------------- scanning

std::uint32_t TMorvConnection::RetrievePacket(const std::uint8_t* Buffer, std::uint32_t Size, TMorvPacketTypeSet Types,
    std::uint32_t& Pos, std::uint32_t& Length, std::uint32_t& ScanEnd, TMorvPacketState& State, TMorvPacketsMsg& Msg,
    TMorvMsgStatusMask Mask)
{
    const std::uint32_t from = Pos;
    const TMorvPacketsMsg awaited = Msg;
    Length = 0;
    ScanEnd = Size;
    State = TMorvPacketState{};
    std::uint32_t count = 0;

    const TMorvPacketType first = awaited.Type == mptProtocol2 ? mptProtocol2 : mptProtocol1;
    const TMorvPacketType order[2] = { first, first == mptProtocol1 ? mptProtocol2 : mptProtocol1 };
    for (TMorvPacketType protocol : order) {
        if (!Types.Contains(protocol))
            continue;
        unsigned start = from, length = 0;
        TMorvPacketState state;
        TMorvPacketsMsg found = awaited;
        const std::uint32_t end = PacketsGetMethod[protocol](Buffer, Size, start, length, state, found, 0xFC);
        ScanEnd = std::min(ScanEnd, end);
        if (length == 0)
            continue;
        bool take = count == 0;
        if (!take) {
            const std::uint8_t now = state.Status & ~S::Incomplete, best = State.Status & ~S::Incomplete;
            if (now < best) {
                take = true;
                if (!(state.Status & S::NotExpected))
                    ScanEnd = end;
            } else if (now == best) {
                const std::uint8_t nowCut = state.Status & S::Incomplete, bestCut = State.Status & S::Incomplete;
                take = start < Pos || (start == Pos && (nowCut < bestCut || (nowCut == bestCut && length > Length)));
            }
        }
        if (!take)
            continue;
        Pos = start;
        Length = length;
        State = state;
        Msg.Type = protocol;
        Msg.Reply = (state.Status & S::Incomplete) ? TMorvReplySlots{} : found.Reply;
        ++count;
        if (start == from && (state.Status & Mask) == 0)
            return count;
    }
    return count;
}

void TMorvConnection::EndScan()
{
    const std::size_t consumed = std::min<std::size_t>(FScanConsumed, rxBuffer_.size());
    rxBuffer_.erase(rxBuffer_.begin(), rxBuffer_.begin() + static_cast<std::ptrdiff_t>(consumed));
    RemovePacketErrors(static_cast<std::uint32_t>(consumed));
    FScanConsumed = 0;
    ++FSession;
}

std::int32_t TMorvConnection::ReceivePackets(const std::uint8_t* Buffer, std::uint32_t Size, std::uint32_t& Pos,
    std::uint32_t& Wait, TMorvPacketTypeSet Types, TMorvPacketsMsg& Msg, bool& CanTransmit, TPacketTxReason Reason,
    TMorvMsgStatusMask Mask, bool Top)
{
    // Delivery stops once a handler has ended the scan (closed the port).
    const std::uint32_t session = FSession;
    Wait = 0;
    std::int32_t count = 0;
    std::uint32_t delivered = Pos;
    while (delivered < Size) {
        const TMorvPacketsMsg before = Msg;
        std::uint32_t start = delivered, length = 0, scanEnd = Size;
        TMorvPacketState state;
        if (RetrievePacket(Buffer, Size, Types, start, length, scanEnd, state, Msg, 0xFE) == 0 || length == 0)
            break;
        std::uint32_t take = std::min(length, Size - start);
        std::uint32_t end = start + take;

        if (!Acceptable(state.Status, Mask)) {
            if (Top && scanEnd < end) {
                // Its bytes have not all arrived.
                Wait = take >= length ? 0 : length - take;
                break;
            }
            if (awaited_.Type != TMorvPacketsMsg::NoProtocol && Msg.Type != awaited_.Type)
                break;
        }

        if (state.Status & IncompleteOrBad) {
            // A better reading may start inside a cut-off or damaged candidate.
            const TMorvPacketsMsg candidateMsg = Msg;
            std::uint32_t from = start + 1;
            while (from < Size) {
                std::uint32_t at = from, atLength = 0, atEnd = Size;
                TMorvPacketState atState;
                TMorvPacketsMsg atMsg = candidateMsg;
                if (RetrievePacket(Buffer, Size, Types, at, atLength, atEnd, atState, atMsg, 0xFE) == 0
                    || atLength == 0)
                    break;
                if ((atState.Status & IncompleteOrBad) < (state.Status & IncompleteOrBad)) {
                    start = at;
                    length = atLength;
                    state = atState;
                    Msg = atMsg;
                    take = std::min(length, Size - start);
                    end = start + take;
                    if (!(state.Status & IncompleteOrBad))
                        break;
                }
                from = at + 1;
            }
        }

        if (delivered < start) {
            // The bytes before the candidate go first, judged against the
            // reply awaited before it; what no packet claims is given up.
            TMorvPacketsMsg gapMsg = before;
            std::uint32_t scratch = 0;
            for (int call = 0; delivered < start && call < 2; ++call) {
                const TMorvMsgStatusMask m = call == 0 && Mask <= 0x0D ? 0xFD : 0xFF;
                count
                    += ReceivePackets(Buffer, start, delivered, scratch, Types, gapMsg, CanTransmit, Reason, m, false);
                if (FSession != session)
                    return count;
            }
        }

        delivered = end;
        CanTransmit = Msg.Reply.IsEmpty();
        FScanConsumed = end;
        DoPacketReceived(Buffer + start, take, length, static_cast<TMorvPacketType>(Msg.Type),
            GetPacketErrors(start, length), state, Msg.Reply, CanTransmit, Reason);
        ++count;
        if (FSession != session)
            return count;
    }

    if (Mask == 0xFF) {
        Pos = Size;
        if (Size > delivered) {
            const std::uint32_t lost = Size - delivered;
            FScanConsumed = Size;
            DoOnPacketLoss(Buffer + delivered, lost, lost, GetPacketErrors(delivered, lost), PacketLossResult);
        }
    } else {
        Pos = delivered;
    }
    return count;
}

std::uint32_t TMorvConnection::GetPacketReply(TMorvPacketsMsg& Reply, const std::uint8_t* Data, std::uint32_t Size,
    TMorvPacketTypeSet Types, TMorvPacketType FirstType)
{
    Reply.Clear();
    std::uint32_t result = 0;
    std::uint32_t offset = 0;
    TMorvPacketsMsg scan;
    scan.Type = FirstType;
    while (offset < Size) {
        std::uint32_t pos = offset, length = 0, scanEnd = Size;
        TMorvPacketState state;
        if (RetrievePacket(Data, Size, Types, pos, length, scanEnd, state, scan, 0xFD) != 1 || length == 0
            || (state.Status & (S::Incomplete | S::BadCheckSum | S::NotExpected)))
            break;
        result = pos;
        Reply = scan;
        if (!(state.Status & S::NoReply))
            break;
        offset = pos + length;
    }
    return result;
}

std::uint32_t TMorvConnection::GetPacketReply(TMorvPacketsMsg& Reply, const std::uint8_t* Data,
    std::uint32_t Size) const
{
    return GetPacketReply(Reply, Data, Size, packetTypes_, DefaultPacketType);
}

// ---------------------------------------------------------------- delivery

void TMorvConnection::ProcessPackets(bool Idle, TPacketTxReason Reason, TMorvMsgStatusMask Mask)
{
    TBusyFlag busy(busy_, BusyReceiving);
    std::uint32_t wait = 0;
    std::int32_t delivered = 0;
    // A handler that makes the port report again (a read) reaches here inside
    // a scan: the outer scan owns the buffer then. A close takes the buffer
    // over, so that what is left of it is settled before the port reports
    // itself closed; the outer scan then stops.
    const bool closing = Reason == ptrPortClosed;
    if (scanning_ && closing)
        EndScan();
    const std::uint32_t session = FSession;
    if (!rxBuffer_.empty() && (!scanning_ || closing)) {
        TMorvPacketsMsg scan = awaited_;
        if (scan.Type == TMorvPacketsMsg::NoProtocol)
            scan.Type = DefaultPacketType;
        std::uint32_t consumed = 0;
        bool canTransmit = false;
        // Handlers may append to the buffer while it is scanned: scan a copy.
        const std::vector<std::uint8_t> bytes = rxBuffer_;
        {
            TBusyFlag scanning(scanning_, 1);
            FScanConsumed = 0;
            delivered = ReceivePackets(bytes.data(), static_cast<std::uint32_t>(bytes.size()), consumed, wait,
                packetTypes_, scan, canTransmit, Reason, Mask, true);
        }
        if (FSession != session)
            return; // a handler closed the port: the close has settled the rest
        // The rest of a packet need not be announced byte by byte.
        AwaitRxBytes(RxBytesAwaited(wait, static_cast<std::uint32_t>(bytes.size()) - consumed));
        if (delivered > 0)
            awaited_ = scan;
        if (consumed) {
            rxBuffer_.erase(rxBuffer_.begin(), rxBuffer_.begin() + std::min<std::size_t>(consumed, rxBuffer_.size()));
            RemovePacketErrors(consumed);
        }
        if (canTransmit && !Idle && rxBuffer_.empty()) {
            // The reply is complete while the port still counts the line as
            // busy: resetting its speed reports the quiet line, which transmits.
            StopTxTimer();
            ResetRxSpeed();
            return;
        }
    }
    if (!Idle || (wait == 0 && rxBuffer_.empty()))
        StopRxTimer();
    else if (delivered > 0 || !IsRxTimerEnabled())
        RxWaitForData(wait);
    // On a half-duplex line nothing is written while a packet is partly
    // received: it would collide with the rest. The receive timer settles it.
    const bool partlyReceived = halfDuplex_ && !rxBuffer_.empty() && IsRxTimerEnabled();
    if ((Idle || !halfDuplex_) && !GetTxBusy() && Reason != ptrPortClosed && !partlyReceived)
        DoCanTransmit(Reason);
}

void TMorvConnection::DoPacketReceived(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
    TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
    const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit, TPacketTxReason Reason)
{
    TMorvPacketsMsg left = curTxItem_.Reply;
    const int awaited = left.Reply.Count();
    bool matched = false;
    if (awaited != 0 && !curTxItem_.Packet.isEmpty()
        && FReplyGuard.MayBeReply(PacketType, TMorvPacketSet::PacketIdentity(Buffer, PacketType))) {
        const int remaining = TMorvPacketSet::PacketSetReceived(left, Buffer, PacketType);
        matched = remaining < awaited;
        if (remaining == 0)
            StopTxTimer();
    }
    CanTransmit = CanTransmit && !GetTxBusy();
    FAwaitedReply = matched;
    const std::uint32_t session = FSession;
    ThenAlways(
        [&] {
            DoOnPacketReceived(Buffer, BufferSize, PacketLength, PacketType, CommErrors, Result, ExpectedReply,
                CanTransmit);
        },
        [&] {
            FAwaitedReply = false;
            // A handler that closed the port has settled the request already.
            if (!matched || FSession != session)
                return;
            if (Result.Status & IncompleteOrBad)
                ReplyLoss(Reason); // the awaited packet came cut off or damaged
            else
                curTxItem_.Reply = left;
        });
}

void TMorvConnection::ReplyLoss(TPacketTxReason Reason)
{
    TTxQueItem lost = curTxItem_;
    curTxItem_.Clear();
    if (lost.NoReply())
        return;
    // A reply waited for may still come late, or the rest of one cut short.
    if (Reason != ptrPortClosed)
        FReplyGuard.ReplyLost(TCommPort::SystemTime(), LongestReplyTime(), lost.Packet.mid(lost.RequestOffset));
    ThenAlways([&] { DoOnPacketReplyLoss(lost, Reason); },
        [&] {
            if (Reason != ptrPortClosed && !lost.IsLastTry()) {
                --lost.Retries;
                txQue_.push_front(lost);
            }
        });
}

// ---------------------------------------------------------------- the receive timer

bool TMorvConnection::Receive()
{
    return commPort_ && commPort_->AutoReceive() && commPort_->Receive(nullptr) > 0;
}

void TMorvConnection::CheckReceive(TPacketTxReason Reason)
{
    if (!Receive())
        ProcessPackets(GetRxSpeed() == 0, Reason, 0xFF);
}

void TMorvConnection::ReceiveOnTimer(TObject*)
{
    CheckReceive(static_cast<TPacketTxReason>(rxTimer_->Tag()));
}

void TMorvConnection::SetRxTimeOut(std::int64_t Time, TPacketTxReason Reason)
{
    if (Time >= 0)
        return;
    rxTimer_->SetTag(Reason);
    rxTimer_->SetTime(Time);
    rxTimer_->SetEnabled(true);
}

void TMorvConnection::StopRxTimer()
{
    rxTimer_->SetEnabled(false);
}

std::uint32_t TMorvConnection::RxBytesAwaited(std::uint32_t Missing, std::uint32_t Kept) const
{
    if (Missing != 0)
        return Missing; // the rest of a packet whose length is known
    // Nothing begun and nothing asked: the first byte of a packet the line
    // carries unasked marks it busy at once.
    if (Kept == 0 && !GetTxBusy())
        return 1;
    return Kept < ShortestPacket ? ShortestPacket - Kept : 1;
}

void TMorvConnection::AwaitRxBytes(std::uint32_t Bytes)
{
    if (commPort_)
        commPort_->SetRxEventCount(Bytes);
}

bool TMorvConnection::IsRxTimerEnabled() const
{
    return rxTimer_->Enabled();
}

void TMorvConnection::RxWaitForData(std::uint32_t Bytes)
{
    std::uint64_t time = 0;
    CalculateTimeOut(time, Bytes);
    SetRxTimeOut(-static_cast<std::int64_t>(time), ptrRxTimeOut);
}

std::uint32_t TMorvConnection::GetRxSpeed() const
{
    return commPort_ ? commPort_->RxSpeed() : 0;
}

bool TMorvConnection::GetRxBusy() const
{
    return GetRxSpeed() != 0 || IsRxTimerEnabled();
}

void TMorvConnection::ResetRxSpeed()
{
    if (commPort_)
        commPort_->ResetRxSpeed();
}

// ---------------------------------------------------------------- line errors of received bytes

void TMorvConnection::AddPacketErrors(TCommErrorMask Errors, std::uint32_t Position)
{
    if (Errors == 0 || Position == 0)
        return;
    if (!packetErrors_.empty() && packetErrors_.back().Position == Position)
        packetErrors_.back().Errors |= Errors;
    else
        packetErrors_.push_back({ Position, Errors });
}

void TMorvConnection::RemovePacketErrors(std::uint32_t Count)
{
    std::erase_if(packetErrors_, [Count](const TPacketErrorItem& item) { return item.Position <= Count; });
    for (TPacketErrorItem& item : packetErrors_)
        item.Position -= Count;
}

TCommErrorMask TMorvConnection::GetPacketErrors(std::uint32_t Pos, std::uint32_t Length) const
{
    TCommErrorMask errors = 0;
    for (const TPacketErrorItem& item : packetErrors_) {
        if (item.Position >= Pos + Length)
            break;
        if (item.Position > Pos)
            errors |= item.Errors;
    }
    return errors;
}
