#pragma once
// A packet of either controller protocol held as an object, and the receive
// scanner that finds the best packet in a buffer of received bytes.
#include "link/TMorvPacketState.h"
#include "link/TMorvPacketsMsg.h"
#include "platform/vcl/TObject.h"

#include <QByteArray>

class TMorvPacket : public TObject {
public:
    virtual bool IsCheckSumValid() const = 0;
    virtual bool IsValid() const = 0;
    virtual bool CheckSumNegCalc() = 0;
    virtual bool CreateKey() = 0;
    virtual bool PrepareSend() = 0;
    // A copy made ready for the line; this object keeps its plain bytes.
    virtual bool PrepareSend(QByteArray& prepared) const = 0;
    virtual bool RetrieveData() = 0;
    virtual bool RetrieveData(void* dest, size_t size) const = 0;

    const uint8_t* GetBuffer() const
    {
        return FBytes.isEmpty() ? nullptr : reinterpret_cast<const uint8_t*>(FBytes.constData());
    }
    const QByteArray& Bytes() const { return FBytes; }

    // Scans data[position, length) for the best candidate under mask. On
    // return position names the chosen packet (or the next possible start),
    // packetLength its length (0 when none), state its verdict and awaited
    // (in: the replies the link waits for) the replies it awaits in turn.
    // Returns how far the buffer may be consumed. Reads nothing outside data.
    template <class THeader>
    static unsigned _RetrievePacket(const uint8_t* data, unsigned length, unsigned& position, unsigned& packetLength,
        TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask);

protected:
    TMorvPacket() = default;

    QByteArray FBytes;
};

// The signature shared by both protocols' scanners.
using TRetrievePacketMethod = unsigned (*)(const uint8_t* data, unsigned length, unsigned& position,
    unsigned& packetLength, TMorvPacketState& state, TMorvPacketsMsg& awaited, TMorvMsgStatusMask mask);
