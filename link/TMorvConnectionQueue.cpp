// The transmit side of the packet link: the queue, the transmit pass and the
// reply timer.
#include "foundation/TPrecTimer.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TBusyFlag.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "link/TMorvPacket.h"
#include "link/TMorvPacketSet.h"

#include <algorithm>

using Vcl::Morvctrls::TPrecTimer;

namespace {

// The header size of a protocol; 0 for none.
std::uint32_t HeaderSize(std::uint8_t Protocol)
{
    switch (Protocol) {
    case mptProtocol1:
        return MorvPacketHeader1_t_::DataOffset;
    case mptProtocol2:
        return MorvPacketHeader2_t_::DataOffset;
    default:
        return 0;
    }
}

// Where in an item's bytes the packet its reply belongs to starts: at its
// request offset, and past a protocol-1 lead-in when the reply is of protocol
// 2 (a frame to a bus device travels inside the pass-through a lead-in opens).
std::uint32_t ReplyOwnerOffset(const TTxQueItem& Item)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Item.Packet.constData());
    const auto size = static_cast<std::uint32_t>(Item.Packet.size());
    std::uint32_t at = Item.RequestOffset < size ? Item.RequestOffset : 0;
    while (Item.Reply.Type == mptProtocol2 && at + MorvPacketHeader1_t_::DataOffset <= size) {
        const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(bytes + at);
        unsigned length = 0;
        if (header->GetPacketLength() > size - at || header->CheckSumCalc() != MorvPacketHeader1_t_::ValidCheckSum
            || !header->IsPacketExpected(&length, nullptr, size - at, ProgModeAny) || at + length >= size)
            break;
        at += length;
    }
    return at;
}

} // namespace

// ---------------------------------------------------------------- queuing

TTxQueItem TMorvConnection::TxQuePush(const TTxQueItem& Item, bool Unique)
{
    txQue_.push_back(Item);
    QueItemInit(txQue_.back(), Unique);
    return txQue_.back();
}

void TMorvConnection::QueItemInit(TTxQueItem& Item, bool Unique)
{
    if (Unique)
        Item.Packet.detach();
    Item.TimeStamp = TCommPort::SystemTime();
}

bool TMorvConnection::TxQuePushNSend(const TTxQueItem& Item, bool Unique)
{
    if (!IsValid())
        return false;
    TxQuePush(Item, Unique);
    DoProcessQueue(ptrSending);
    return true;
}

bool TMorvConnection::SendPacketData(const TTxQueItem& Item, bool Unique)
{
    return !Item.Packet.isEmpty() && TxQuePushNSend(Item, Unique);
}

bool TMorvConnection::SendPacketData(const QByteArray& Packet, std::uint32_t TimeOut, const TMorvPacketsMsg* Reply,
    std::uint32_t RequestOffset, std::uint32_t Retries, std::int32_t UserData, bool Unique)
{
    if (Packet.isEmpty())
        return false;
    const TTxQueItem item(Packet, TimeOut, Reply, packetTypes_, DefaultPacketType, RequestOffset, Retries,
        static_cast<std::uint32_t>(UserData));
    return TxQuePushNSend(item, Unique);
}

bool TMorvConnection::SendPacketData(const void* Data, std::uint32_t Size, std::uint32_t TimeOut,
    const TMorvPacketsMsg* Reply, std::uint32_t RequestOffset, std::uint32_t Retries, std::int32_t UserData)
{
    if (!Data || Size == 0)
        return false;
    const QByteArray packet(static_cast<const char*>(Data), static_cast<qsizetype>(Size));
    return SendPacketData(packet, TimeOut, Reply, RequestOffset, Retries, UserData, false);
}

bool TMorvConnection::SendData(const QByteArray& Data, std::uint32_t TimeOut, bool Unique)
{
    const TMorvPacketsMsg none;
    return SendPacketData(Data, TimeOut, &none, 0, 0, 0, Unique);
}

bool TMorvConnection::SendData(const void* Data, std::uint32_t Size, std::uint32_t TimeOut)
{
    if (!Data || Size == 0)
        return false;
    return SendData(QByteArray(static_cast<const char*>(Data), static_cast<qsizetype>(Size)), TimeOut, false);
}

bool TMorvConnection::SendPacket(const TMorvPacket* Packet, bool AsIs, std::uint32_t TimeOut)
{
    if (!Packet)
        return false;
    if (AsIs)
        return SendData(Packet->Bytes(), TimeOut, false);
    QByteArray prepared;
    if (!Packet->PrepareSend(prepared))
        return false;
    return SendData(prepared, TimeOut, false);
}

void TMorvConnection::ClearTxQue()
{
    curTxItem_.Clear();
    txQue_.clear();
}

void TMorvConnection::QueInit()
{
    ClearTxQue();
    StopTxTimer();
    StopRxTimer();
    awaited_.Clear();
    FReplyGuard.Reset();
    // A new session hears nothing of the old one.
    rxBuffer_.clear();
    packetErrors_.clear();
    ++FSession;
}

// ---------------------------------------------------------------- transmission

bool TMorvConnection::ProcessQueue(TPacketTxReason Reason)
{
    if (!IsValid())
        return false;
    DoProcessQueue(Reason);
    return true;
}

void TMorvConnection::DoProcessQueue(TPacketTxReason Reason)
{
    if (busy_ == 0 && !GetTxBusy() && (!halfDuplex_ || !GetRxBusy()))
        DoCanTransmit(Reason);
}

void TMorvConnection::DoCanTransmit(TPacketTxReason Reason)
{
    if (!IsValid())
        return;
    TBusyFlag busy(busy_, BusyTransmitting);
    if (GetTxBufferBusy())
        return; // the completion of that write starts the next pass
    DoOnCanTransmit(Reason);
    awaited_.Clear();
    StopTxTimer();
    for (;;) {
        ReplyLoss(Reason);
        // After a lost reply the line must have been quiet long enough for a
        // late one to have come while nothing awaits it.
        const QByteArray next = txQue_.empty() ? QByteArray() : txQue_.front().Packet.mid(txQue_.front().RequestOffset);
        if (const std::int64_t wait = FReplyGuard.QuietWait(TCommPort::SystemTime(), next)) {
            SetRxTimeOut(-wait, ptrRxEmpty);
            return;
        }
        // Writes follow one another while each leaves the line free.
        bool lineFree;
        bool written;
        do {
            if (txQue_.empty())
                return;
            written = WriteNext(Reason);
            lineFree = !GetTxBusy() && !GetTxBufferBusy();
        } while (lineFree && written && curTxItem_.IsLastTry());
        // When nothing waits for the reply (no time-out, or the write failed),
        // the request counts as lost at once: sent again while it has retries
        // left, else reported, so that no request is dropped unheard of.
        if (!lineFree)
            return;
    }
}

bool TMorvConnection::WriteNext(TPacketTxReason Reason)
{
    std::uint32_t length = 0;
    do {
        curTxItem_ = txQue_.front();
        txQue_.pop_front();
        if (curTxItem_.TimeOut == TTxQueItem::TimeOutAuto)
            curTxItem_.TimeOut = curTxItem_.NoReply()
                ? TTxQueItem::TimeOutNone
                : CalculateTxTimeOut(static_cast<std::uint32_t>(curTxItem_.Packet.size()));
        curTxItem_.TimeStamp = TCommPort::SystemTime();
        DoOnTransmit(curTxItem_, Reason);
        if (!curTxItem_.Packet.isEmpty()) {
            const auto size = static_cast<std::uint32_t>(curTxItem_.Packet.size());
            txBuffer_.resize(length + size);
            std::copy(curTxItem_.Packet.cbegin(), curTxItem_.Packet.cend(), txBuffer_.begin() + length);
            length += size;
        }
    } while (canMergeWrites_ && !txQue_.empty() && curTxItem_.TimeOut == 0 && curTxItem_.IsLastTry());
    txBuffer_.resize(length);

    const std::uint32_t written = length ? Write(txBuffer_.data(), length) : 0;
    FReplyGuard.Sent(TCommPort::SystemTime(), false, TMorvPacketsMsg::NoProtocol, TMorvReplySlots::EmptySlot);
    const bool sent = written == length || GetWritePending();
    if (sent) {
        awaited_ = curTxItem_.Reply;
        // On a half-duplex line the request's own echo comes first: that of
        // the packet the reply belongs to.
        const std::uint8_t protocol = curTxItem_.Reply.Type;
        const auto size = static_cast<std::uint32_t>(curTxItem_.Packet.size());
        const std::uint32_t at = ReplyOwnerOffset(curTxItem_);
        const auto* owner = reinterpret_cast<const std::uint8_t*>(curTxItem_.Packet.constData()) + at;
        const bool whole = HeaderSize(protocol) != 0 && size - at >= HeaderSize(protocol);
        if (whole)
            TMorvPacketSet::PacketSetExpect(awaited_, owner, protocol);
        const bool echoed = whole && halfDuplex_ && commPort_ && commPort_->EchoesWrites();
        FReplyGuard.Sent(TCommPort::SystemTime(),
            !curTxItem_.NoReply() && curTxItem_.TimeOut != TTxQueItem::TimeOutNone, protocol,
            echoed ? TMorvPacketSet::PacketIdentity(owner, protocol) : TMorvReplySlots::EmptySlot);
        SetTxTimeOut(TPrecTimer::PeriodToTime(curTxItem_.TimeOut));
        // On a half-duplex line the echo of the whole write comes first, and
        // an awaited reply's header cannot come sooner after it.
        if (rxBuffer_.empty()) {
            const std::uint32_t echo = halfDuplex_ && commPort_ && commPort_->EchoesWrites() ? length : 0;
            AwaitRxBytes(GetTxBusy() ? echo + ShortestPacket : echo);
        }
    }
    return sent;
}

std::int64_t TMorvConnection::LongestReplyTime() const
{
    std::uint64_t time = 0;
    CalculateTime(time, MorvPacketHeader1_t_::PacketLength_MAX);
    return static_cast<std::int64_t>(time);
}

void TMorvConnection::TransmitOnTimer(TObject*)
{
    Receive();
    // The bytes just pulled in may have settled the item and sent the next:
    // its own reply timer then runs, and it must not be declared lost here.
    DoProcessQueue(ptrTxTimeOut);
}

std::uint32_t TMorvConnection::Write(const void* Buffer, std::uint32_t Size)
{
    return commPort_ ? commPort_->Write(Buffer, Size, nullptr) : 0;
}

bool TMorvConnection::GetTxBufferBusy() const
{
    return commPort_ && commPort_->GetWriteBufferBusy(txBuffer_.data());
}

bool TMorvConnection::GetTxBusy() const
{
    return txTimer_->Enabled();
}

void TMorvConnection::SetTxTimeOut(std::int64_t Time)
{
    if (Time >= 0)
        return;
    txTimer_->SetTime(Time);
    txTimer_->SetEnabled(true);
}

void TMorvConnection::StopTxTimer()
{
    txTimer_->SetEnabled(false);
}

// ---------------------------------------------------------------- time computations

std::uint32_t TMorvConnection::CalculateTime(std::uint32_t Bytes) const
{
    return TCommPort::CalculateTime(Bytes, commState_);
}

void TMorvConnection::CalculateTime(std::uint64_t& Time, std::uint32_t Bytes) const
{
    TCommPort::CalculateTime(Time, Bytes, commState_);
}

std::uint32_t TMorvConnection::CalculateTimeOut(std::uint32_t Bytes) const
{
    // 6·t in 32 bits, as the line's own receive time-out computes it.
    const std::uint32_t six = CalculateTime(Bytes) * TCommPort::SpeedTimerMlt;
    const std::uint32_t t
        = six / TCommPort::SpeedTimerDiv + (six % TCommPort::SpeedTimerDiv != 0) + TCommPort::SpeedTimerConst;
    return std::clamp(t, TCommPort::SpeedTimerMin, TCommPort::SpeedTimerMax);
}

void TMorvConnection::CalculateTimeOut(std::uint64_t& Time, std::uint32_t Bytes) const
{
    std::uint64_t transfer = 0;
    CalculateTime(transfer, Bytes);
    const std::uint64_t six = transfer * TCommPort::SpeedTimerULMlt;
    const std::uint64_t t
        = six / TCommPort::SpeedTimerULDiv + (six % TCommPort::SpeedTimerULDiv != 0) + TCommPort::SpeedTimerULConst;
    Time = std::clamp(t, TCommPort::SpeedTimerULMin, TCommPort::SpeedTimerULMax);
}

std::uint32_t TMorvConnection::CalculateTxTimeOut(std::uint32_t Bytes) const
{
    return CalculateTimeOut(Bytes) + TCommPort::SpeedTimerMin;
}

void TMorvConnection::CalculateTxTimeOut(std::uint64_t& Time, std::uint32_t Bytes) const
{
    CalculateTimeOut(Time, Bytes);
    Time += TCommPort::SpeedTimerULMin;
}
