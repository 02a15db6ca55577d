/*
 * Hooks itself into a connection's events and turns each into a short line of text, so a test can
 * compare a whole exchange as a list of strings. Packets, losses, lost replies and transmissions
 * are also kept as copies with their details. The handlers only record and never change what the
 * link passes them.
 */
#include "tests/support/LinkRecorder.h"

#include "link/TMorvPacketSet.h"

// The link must not be null, and its events keep pointing to this object. Nothing here unhooks
// them, so the recorder has to live as long as the link can still raise events.
LinkRecorder::LinkRecorder(TMorvConnection* Link) : link_(Link)
{
    Link->OnOpening = TCommOpenEvent(this, &LinkRecorder::Opening);
    Link->OnOpen = TCommOpenEvent(this, &LinkRecorder::Open);
    Link->OnOpened = TCommOpenEvent(this, &LinkRecorder::Opened);
    Link->OnClosing = TCommCloseEvent(this, &LinkRecorder::Closing);
    Link->OnClosed = TCommCloseEvent(this, &LinkRecorder::Closed);
    Link->OnPacketReceived = TMorvPacketEvent(this, &LinkRecorder::Received);
    Link->OnPacketLoss = TCommTransferEvent(this, &LinkRecorder::PacketLoss);
    Link->OnReplyLoss = TMorvTransmitTxEvent(this, &LinkRecorder::ReplyLoss);
    Link->OnTransmit = TMorvTransmitTxEvent(this, &LinkRecorder::Transmit);
    Link->OnCanTransmit = TMorvCanTxEvent(this, &LinkRecorder::CanTransmit);
}

std::vector<LinkRecorder::Packet> LinkRecorder::GoodPackets() const
{
    std::vector<Packet> good;
    // One of the two bits is enough to leave a packet out; other state bits do not matter. The
    // result holds copies in the order of arrival.
    for (const Packet& p : Packets)
        if (!(p.State & (TMorvPacketState::Incomplete | TMorvPacketState::BadCheckSum)))
            good.push_back(p);
    return good;
}

void LinkRecorder::Opening(TObject*, const QString& Name, std::uint32_t Result)
{
    Events << QStringLiteral("opening %1 %2").arg(Name).arg(Result);
}

void LinkRecorder::Open(TObject*, const QString& Name, std::uint32_t Result)
{
    Events << QStringLiteral("open %1 %2").arg(Name).arg(Result);
}

void LinkRecorder::Opened(TObject*, const QString& Name, std::uint32_t Result)
{
    Events << QStringLiteral("opened %1 %2").arg(Name).arg(Result);
}

void LinkRecorder::Closing(TObject*, const QString&, std::uint32_t, TCommCloseReason Reason)
{
    Events << QStringLiteral("closing %1").arg(Reason);
}

void LinkRecorder::Closed(TObject*, const QString&, std::uint32_t, TCommCloseReason Reason)
{
    // The queue's length is read at the moment of closing, so the line shows whether requests were
    // still waiting then.
    Events << QStringLiteral("closed %1 queue %2").arg(Reason).arg(link_->GetTxQue().size());
}

void LinkRecorder::Received(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
    TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
    const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit)
{
    // Read during the event, since the link's current request may be another one by the time a
    // test looks.
    const TTxQueItem& current = link_->GetCurTxItem();
    const bool matched = link_->IsAwaitedReply();
    // The bytes are copied out of the link's buffer. The values are matched to the fields of
    // Packet by position, so a change of order there must be followed here.
    Packets.push_back({ QByteArray(reinterpret_cast<const char*>(Buffer), BufferSize), PacketLength, PacketType,
        CommErrors, Result.Status, ExpectedReply, CanTransmit, matched, current.UserData });
    // The state is written in hexadecimal without a prefix, so a status of 16 reads as "state 10".
    Events << QStringLiteral("packet %1 state %2").arg(BufferSize).arg(Result.Status, 0, 16);
}

void LinkRecorder::PacketLoss(TObject*, const std::uint8_t* Buffer, std::uint32_t, std::uint32_t Transferred,
    TCommErrorMask, std::uint32_t Result)
{
    // Only the bytes that were transferred are kept, not the whole size of the buffer.
    PacketLosses.push_back(QByteArray(reinterpret_cast<const char*>(Buffer), Transferred));
    Events << QStringLiteral("loss %1 result %2").arg(Transferred).arg(Result);
}

void LinkRecorder::ReplyLoss(TObject*, TTxQueItem& Item, TPacketTxReason Reason)
{
    // The item is stored by value, so its retry count stays as it was at this loss even if the
    // link sends the request again.
    ReplyLosses.push_back({ Item, Reason });
    Events << QStringLiteral("reply loss %1 retries %2").arg(Reason).arg(Item.Retries);
}

void LinkRecorder::Transmit(TObject*, TTxQueItem& Item, TPacketTxReason Reason)
{
    // A repeated transmission is added once more, so the list shows how often an item went out.
    Transmitted.push_back(Item);
    Events << QStringLiteral("transmit %1 reason %2").arg(Item.Packet.size()).arg(Reason);
}

void LinkRecorder::CanTransmit(TObject*, TPacketTxReason Reason)
{
    Events << QStringLiteral("can transmit %1").arg(Reason);
}
