#pragma once
// One request waiting in the link's transmit queue: the bytes to write, how
// long to wait for the answer, the answer awaited and how often to try again.
// Copies share the packet bytes.
#include "link/TMorvPacketTypeSet.h"
#include "link/TMorvPacketsMsg.h"

#include <QByteArray>
#include <cstdint>

struct TTxQueItem {
    // TimeOut values: computed by the link when it sends the item; no wait.
    static constexpr std::uint32_t TimeOutAuto = 0xFFFFFFFF;
    static constexpr std::uint32_t TimeOutNone = 0;

    QByteArray Packet;
    std::uint32_t TimeOut = TimeOutAuto; // milliseconds
    std::int64_t TimeStamp = -1;         // TCommPort::SystemTime of queuing, then of sending
    TMorvPacketsMsg Reply;               // what is still awaited
    std::uint32_t RequestOffset = 0;     // where the request that awaits Reply starts in Packet
    std::uint32_t Retries = 0;           // further sends after the first
    std::uint32_t UserData = 0;          // the caller's; the link never reads it

    TTxQueItem() = default;
    TTxQueItem(const QByteArray& Packet, std::uint32_t TimeOut, std::int64_t TimeStamp, const TMorvPacketsMsg& Reply,
        std::uint32_t RequestOffset, std::uint32_t Retries, std::uint32_t UserData);
    // With Reply null the awaited reply is derived from the bytes: the reply
    // of the first packet from RequestOffset on that awaits one (Types are
    // scanned, FirstType first).
    TTxQueItem(const QByteArray& Packet, std::uint32_t TimeOut, const TMorvPacketsMsg* Reply, TMorvPacketTypeSet Types,
        TMorvPacketType FirstType, std::uint32_t RequestOffset, std::uint32_t Retries, std::uint32_t UserData);

    bool NoReply() const { return Packet.isEmpty() || Reply.Reply.IsEmpty(); }
    bool IsLastTry() const { return Retries == 0 || NoReply(); }
    // Forgets bytes, reply, offset and retries; time-out, stamp and user data stay.
    void Clear();
};
