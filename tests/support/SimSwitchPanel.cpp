/*
 * Plays a panel that is spoken to in protocol-2 packets. Receive takes nothing once the faults
 * have made the panel vanish; otherwise Answer checks and serves the packet, and the faults turn
 * each reply into line chunks. Message 5 sets the session that later replies carry, while messages
 * 1 and 0 enter and leave the boot loader, which decides whether firmware pieces are taken.
 * Message 8 reads or writes the block that BlockIndex selects.
 */
#include "tests/support/SimSwitchPanel.h"

#include "link/MorvPacketHeader2_t_.h"
#include "tests/support/TestPackets.h"

namespace {

constexpr std::uint8_t PC = 1, Panel = 4;
constexpr int Piece = 68;

// Low byte first: 324 (0x0144) becomes 0x44, 0x01.
QByteArray Le16(unsigned value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = static_cast<char>(value);
    bytes[1] = static_cast<char>(value >> 8);
    return bytes;
}

} // namespace

SimSwitchPanel::SimSwitchPanel() : ShortBlock("\x03\x02", 2), Settings(FactorySettings())
{
}

QByteArray SimSwitchPanel::FactorySettings()
{
    QByteArray settings(SettingsSize, '\0');
    // The pattern repeats only after 256 bytes, so a piece read from a wrong offset nearby shows
    // different values.
    for (int i = 0; i < SettingsSize; ++i)
        settings[i] = static_cast<char>(i * 3 + 1);
    return settings;
}

QByteArray SimSwitchPanel::Reply(std::uint8_t Message, const QByteArray& Data, std::uint8_t Status) const
{
    QByteArray packet(static_cast<qsizetype>(MorvPacketHeader2_t_::DataOffset), '\0');
    packet += Data;
    // The pointer is taken after the data is appended, because appending may move the packet's
    // bytes.
    auto* header = reinterpret_cast<MorvPacketHeader2_t_*>(packet.data());
    header->Initialize(Panel, PC, Message, static_cast<std::uint16_t>(packet.size()));
    header->Status = Status;
    header->Session = FSession;
    header->PrepareSend(true);
    return packet;
}

QByteArray SimSwitchPanel::Info() const
{
    QByteArray info(InfoSize, '\0');
    for (int i = 0; i < 4; ++i)
        info[i] = static_cast<char>(Identifier >> (8 * i));
    info[4] = static_cast<char>(BlockIndex + 1);
    info.replace(49, 2, Le16(FirmwareBlockSize));
    info.replace(51, 2, Le16(FirmwareBlockCount));
    info[53] = FBootLoader ? 0 : 1;
    return info;
}

QByteArray& SimSwitchPanel::Block()
{
    return BlockIndex == 0 ? ShortBlock : Settings;
}

std::vector<SimLineChunk> SimSwitchPanel::Receive(const QByteArray& Packet)
{
    // A panel gone from the bus takes nothing more either.
    if (FFaults.Vanished())
        return {};
    std::vector<SimLineChunk> said;
    for (const QByteArray& reply : Answer(Packet))
        for (SimLineChunk& chunk : FFaults.Apply(reply))
            said.push_back(std::move(chunk));
    return said;
}

std::vector<QByteArray> SimSwitchPanel::Answer(const QByteArray& Packet)
{
    if (Packet.size() < static_cast<qsizetype>(MorvPacketHeader2_t_::DataOffset))
        return {};
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(Packet.constData());
    // A packet for another device, of a wrong length or with a bad checksum gets silence, not an
    // error reply.
    if (header->Second != Panel || header->GetPacketLength() != Packet.size() || !header->IsCheckSumValid())
        return {};
    if (Gone)
        return {};
    const QByteArray data = TestPackets::Data2(Packet);

    switch (header->Msg) {
    case 0:
        FBootLoader = false;
        return {};
    case 1:
        FBootLoader = true;
        FAnnounceBootLoader = true;
        Firmware.clear();
        return { Reply(1, {}) };
    case 2:
        if (!FBootLoader)
            return {};
        Firmware += data;
        return { Reply(2, {}) };
    case 4:
        ++FactoryResets;
        // Only Settings goes back to the factory pattern; ShortBlock keeps what was written to it.
        Settings = FactorySettings();
        return { Reply(4, {}) };
    case 5: {
        ++Sessions;
        // Stored before the reply is built, since Reply copies FSession into the header.
        FSession = header->Session;
        std::vector<QByteArray> replies{ Reply(5, Info()) };
        // The first session after message 1 gets a second packet with status 1; clearing the flag
        // keeps later sessions to one reply.
        if (FBootLoader && FAnnounceBootLoader) {
            FAnnounceBootLoader = false;
            replies.push_back(Reply(1, {}, 1));
        }
        return replies;
    }
    case 6: {
        QByteArray identity(IdentitySize, '\0');
        identity[5] = 18;
        identity[6] = 5;
        identity[7] = 1;
        for (int i = 0; i < 3; ++i)
            identity[8 + i] = static_cast<char>(Version[static_cast<std::size_t>(i)]);
        return { Reply(6, identity) };
    }
    case 7:
        ++KeepAlives;
        return { Reply(7, QByteArray(1, '\0')) };
    case 127:
        ++Displays;
        LastLights = data;
        return { Reply(127, {}) };
    case 128:
        if (!data.isEmpty())
            Sounds.push_back(static_cast<std::uint8_t>(data[0]));
        return { Reply(128, {}) };
    case 129:
        ++Displays;
        LastFrame = data;
        return { Reply(129, {}) };
    case 8: {
        // The data's length picks the action: none reads the whole block, an offset alone reads up
        // to 68 bytes from there, and anything after the offset is written.
        if (data.isEmpty())
            return { Reply(8, Le16(BlockIndex) + Block()) };
        const unsigned offset = static_cast<std::uint8_t>(data[0]) | static_cast<std::uint8_t>(data[1]) << 8;
        if (data.size() == 2)
            return { Reply(8, Le16(offset) + Block().mid(offset, Piece)) };
        // At 2, two writes pass and the third silences the panel for good; a negative value never
        // runs out. A write refused below for its range still uses one up.
        if (WritesBeforeGone == 0) {
            Gone = true;
            return {};
        }
        if (WritesBeforeGone > 0)
            --WritesBeforeGone;
        const QByteArray bytes = data.mid(2);
        // A write may reach the block's end but not extend it: in a block of 2 bytes, offset 1
        // takes one byte and refuses two.
        if (offset + bytes.size() > Block().size())
            return {};
        Block().replace(offset, bytes.size(), bytes);
        Writes.emplace_back(offset, static_cast<int>(bytes.size()));
        return { Reply(8, Le16(offset)) };
    }
    default:
        return { Reply(header->Msg, {}) };
    }
}
