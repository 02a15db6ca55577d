/*
 * Builds packets by reserving zeroed header space, appending the data and letting the header class
 * fill in and finish the bytes in place. Data1 and Data2 go the other way through one template,
 * and WriteAt applies already decoded data to a memory block.
 */
#include "tests/support/TestPackets.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"

#include <algorithm>

namespace TestPackets {

namespace {

// The plain data of a packet of the protocol of THeader: what its header
// announces, as far as the bytes at hand go.
template <class THeader>
QByteArray Data(const QByteArray& packet)
{
    if (packet.size() < static_cast<qsizetype>(THeader::DataOffset))
        return {};
    const auto* header = reinterpret_cast<const THeader*>(packet.constData());
    // A truncated packet yields what is there: 10 bytes announced but 6 present give 6.
    QByteArray data(std::min<qsizetype>(header->GetDataLength(), packet.size() - THeader::DataOffset), '\0');
    header->RetrieveData(data.data(), static_cast<size_t>(data.size()));
    return data;
}

} // namespace

QByteArray Make1(TDevType1 type, TBool8 flag, TDevContext1 context, uint8_t msg, const QByteArray& data, uint8_t key)
{
    QByteArray packet(static_cast<qsizetype>(MorvPacketHeader1_t_::DataOffset), '\0');
    packet += data;
    // Taken only after the append, which may move the buffer.
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    header->Initialize(type, flag, 0, context, msg, static_cast<uint16_t>(data.size()), key);
    header->PrepareSend(key == 0);
    return packet;
}

QByteArray Make2(TDevType2 first, TDevType2 second, TDevContext2 msg, const QByteArray& data, uint8_t key)
{
    QByteArray packet(static_cast<qsizetype>(MorvPacketHeader2_t_::DataOffset), '\0');
    packet += data;
    auto* header = reinterpret_cast<MorvPacketHeader2_t_*>(packet.data());
    // Protocol 2 is given the length of the whole packet, header included, where Make1 passes the
    // data's length alone.
    header->Initialize(first, second, msg, static_cast<uint16_t>(packet.size()));
    // Initialize takes no key here, so it is set afterwards, but before PrepareSend.
    header->Key = key;
    header->PrepareSend(key == 0);
    return packet;
}

QByteArray Data1(const QByteArray& packet)
{
    return Data<MorvPacketHeader1_t_>(packet);
}

QByteArray Data2(const QByteArray& packet)
{
    return Data<MorvPacketHeader2_t_>(packet);
}

bool WriteAt(QByteArray& block, const QByteArray& data)
{
    if (data.size() < 4)
        return false;
    // Low byte first: 0x10, 0x01 means offset 272. The casts keep bytes from 0x80 up from turning
    // negative.
    const int offset = static_cast<uint8_t>(data[0]) | static_cast<uint8_t>(data[1]) << 8;
    const int count = static_cast<uint8_t>(data[2]) | static_cast<uint8_t>(data[3]) << 8;
    // Both values are at most 65535, so their sum cannot overflow an int.
    if (count != data.size() - 4 || offset + count > block.size())
        return false;
    block.replace(offset, count, data.mid(4));
    return true;
}

} // namespace TestPackets
