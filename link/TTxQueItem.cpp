/*
 * Builds queue items with the awaited reply either given or found by scanning the packet.
 */
#include "link/TTxQueItem.h"

#include "link/TMorvConnection.h"

TTxQueItem::TTxQueItem(const QByteArray& Packet, std::uint32_t TimeOut, std::int64_t TimeStamp,
    const TMorvPacketsMsg& Reply, std::uint32_t RequestOffset, std::uint32_t Retries, std::uint32_t UserData)
    : Packet(Packet)
    , TimeOut(TimeOut)
    , TimeStamp(TimeStamp)
    , Reply(Reply)
    , RequestOffset(RequestOffset)
    , Retries(Retries)
    , UserData(UserData)
{
}

TTxQueItem::TTxQueItem(const QByteArray& Packet, std::uint32_t TimeOut, const TMorvPacketsMsg* Reply,
    TMorvPacketTypeSet Types, TMorvPacketType FirstType, std::uint32_t RequestOffset, std::uint32_t Retries,
    std::uint32_t UserData)
    : Packet(Packet)
    , TimeOut(TimeOut)
    , RequestOffset(RequestOffset)
    , Retries(Retries)
    , UserData(UserData)
{
    // A given reply is taken as it is, without scanning Packet; RequestOffset then stays
    // unchecked.
    if (Reply) {
        this->Reply = *Reply;
        return;
    }
    if (Packet.isEmpty())
        return;
    const auto size = static_cast<std::uint32_t>(Packet.size());
    // An offset at or past the end falls back to 0: with 10 bytes, offset 12 scans all 10, so size
    // - start never wraps.
    const std::uint32_t start = RequestOffset < size ? RequestOffset : 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Packet.constData());
    const std::uint32_t found
        = TMorvConnection::GetPacketReply(this->Reply, bytes + start, size - start, Types, FirstType);
    // With nothing awaited, RequestOffset keeps the caller's value. Otherwise found counts from
    // start: start 4 and found 6 store 10.
    if (this->Reply.Reply.IsEmpty())
        this->Reply.Clear();
    else
        this->RequestOffset = start + found;
}

void TTxQueItem::Clear()
{
    Packet.clear();
    Reply.Clear();
    RequestOffset = 0;
    Retries = 0;
}
