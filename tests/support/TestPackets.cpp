#include "tests/support/TestPackets.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"

#include <algorithm>

namespace TestPackets {

QByteArray Make1(TDevType1 type, TBool8 flag, TDevContext1 context, uint8_t msg, const QByteArray& data, uint8_t key)
{
    QByteArray packet(static_cast<qsizetype>(MorvPacketHeader1_t_::DataOffset), '\0');
    packet += data;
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
    header->Initialize(first, second, msg, static_cast<uint16_t>(packet.size()));
    header->Key = key;
    header->PrepareSend(key == 0);
    return packet;
}

QByteArray Data1(const QByteArray& packet)
{
    if (packet.size() < static_cast<qsizetype>(MorvPacketHeader1_t_::DataOffset))
        return {};
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(packet.constData());
    QByteArray data(std::min<qsizetype>(header->GetDataLength(), packet.size() - MorvPacketHeader1_t_::DataOffset), '\0');
    header->RetrieveData(data.data(), static_cast<size_t>(data.size()));
    return data;
}

QByteArray Data2(const QByteArray& packet)
{
    if (packet.size() < static_cast<qsizetype>(MorvPacketHeader2_t_::DataOffset))
        return {};
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(packet.constData());
    QByteArray data(std::min<qsizetype>(header->GetDataLength(), packet.size() - MorvPacketHeader2_t_::DataOffset), '\0');
    header->RetrieveData(data.data(), static_cast<size_t>(data.size()));
    return data;
}

} // namespace TestPackets
