#pragma once
// Records what a packet link reports, for tests: every event in order as a
// short line, and the packets, losses and lost replies with their details.
#include "link/TMorvConnection.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

class LinkRecorder : public TObject {
public:
    struct Packet {
        QByteArray Bytes;
        std::uint32_t Length;
        TMorvPacketType Type;
        TCommErrorMask Errors;
        std::uint8_t State;
        TMorvPacketReplyMsg Expected;
        bool CanTransmit;
        // The identity matched what the current request still awaited.
        bool Matched;
        std::uint32_t UserData;
    };
    struct Lost {
        TTxQueItem Item;
        TPacketTxReason Reason;
    };

    explicit LinkRecorder(TMorvConnection* Link);

    QStringList Events;
    std::vector<Packet> Packets;
    std::vector<QByteArray> PacketLosses;
    std::vector<Lost> ReplyLosses;
    std::vector<TTxQueItem> Transmitted;

    // Packets whose state has none of the bits incomplete and bad checksum.
    std::vector<Packet> GoodPackets() const;

private:
    void Opening(TObject*, const QString& Name, std::uint32_t Result);
    void Open(TObject*, const QString& Name, std::uint32_t Result);
    void Opened(TObject*, const QString& Name, std::uint32_t Result);
    void Closing(TObject*, const QString& Name, std::uint32_t Result, TCommCloseReason Reason);
    void Closed(TObject*, const QString& Name, std::uint32_t Result, TCommCloseReason Reason);
    void Received(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t PacketLength,
        TMorvPacketType PacketType, TCommErrorMask CommErrors, const TMorvPacketState& Result,
        const TMorvPacketReplyMsg& ExpectedReply, bool& CanTransmit);
    void PacketLoss(TObject*, const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result);
    void ReplyLoss(TObject*, TTxQueItem& Item, TPacketTxReason Reason);
    void Transmit(TObject*, TTxQueItem& Item, TPacketTxReason Reason);
    void CanTransmit(TObject*, TPacketTxReason Reason);

    TMorvConnection* link_;
};
