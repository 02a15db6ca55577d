#pragma once
// The packet object of one protocol, over its header record. Every operation
// stays inside the held bytes: a packet whose bytes are shorter than the
// length its header states is never summed, scrambled or sent.
#include "link/TMorvPacket.h"

#include <algorithm>
#include <cstring>

template <class THeader>
class TMorvPacketT : public TMorvPacket {
public:
    static constexpr unsigned HeaderSize = THeader::DataOffset;

    // The header alone, whatever data length it states.
    explicit TMorvPacketT(const THeader& header) { Assign(&header, HeaderSize); }

    // The header with length data bytes behind it (zeros for null data); a
    // length over the protocol's limit keeps the header alone.
    TMorvPacketT(const THeader& header, const void* data, unsigned length)
    {
        if (length > THeader::DataLength_MAX) {
            Assign(&header, HeaderSize);
            return;
        }
        FBytes = QByteArray(static_cast<qsizetype>(HeaderSize + length), '\0');
        std::memcpy(FBytes.data(), &header, HeaderSize);
        Header()->SetDataLength(static_cast<uint16_t>(length));
        if (data && length)
            std::memcpy(FBytes.data() + HeaderSize, data, length);
    }

    const THeader* GetBuffer() const { return reinterpret_cast<const THeader*>(TMorvPacket::GetBuffer()); }

    bool IsCheckSumValid() const override { return FBytes.isEmpty() || (IsComplete() && Header()->IsCheckSumValid()); }
    bool IsValid() const override { return !FBytes.isEmpty() && Header()->IsValid() && IsCheckSumValid(); }
    bool CheckSumNegCalc() override { return IsComplete() && (Header()->CheckSumNegCalc(), true); }
    bool CreateKey() override { return !FBytes.isEmpty() && (Header()->CreateKey(), true); }
    bool PrepareSend() override { return IsComplete() && (Header()->PrepareSend(true), true); }
    bool PrepareSend(QByteArray& prepared) const override
    {
        if (!IsComplete())
            return false;
        prepared = FBytes;
        reinterpret_cast<THeader*>(prepared.data())->PrepareSend(true);
        return true;
    }
    bool RetrieveData() override
    {
        // Unscrambles the data bytes held, also of a cut-off packet.
        return !FBytes.isEmpty() && Header()->RetrieveData(Header()->Data(), HeldDataLength());
    }
    bool RetrieveData(void* dest, size_t size) const override
    {
        return !FBytes.isEmpty() && Header()->RetrieveData(dest, std::min<size_t>(size, HeldDataLength()));
    }

protected:
    TMorvPacketT() = default;

    // Copies exactly the packet at the start of data when all of it is there;
    // returns false (and holds nothing) otherwise.
    bool AssignPacket(const void* data, unsigned length)
    {
        if (!data || length < HeaderSize)
            return false;
        unsigned stated = static_cast<const THeader*>(data)->GetPacketLength();
        if (stated < HeaderSize || stated > length)
            return false;
        Assign(data, stated);
        return true;
    }

    void Assign(const void* bytes, unsigned n) { FBytes = QByteArray(static_cast<const char*>(bytes), n); }

private:
    THeader* Header() { return reinterpret_cast<THeader*>(FBytes.data()); }
    const THeader* Header() const { return reinterpret_cast<const THeader*>(FBytes.constData()); }
    bool IsComplete() const
    {
        return !FBytes.isEmpty() && static_cast<unsigned>(FBytes.size()) >= Header()->GetPacketLength();
    }
    size_t HeldDataLength() const { return static_cast<size_t>(FBytes.size()) - HeaderSize; }
};
