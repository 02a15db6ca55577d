/*
 * Answers protocol-1 requests from public fields that a test can set and read, so a changed field
 * shows in the next reply. Answer checks size and context, then offers the message to an attached
 * boot loader when the context is 6, and only then reaches its own switch. The erase and write
 * requests change the same fields that the read requests report. Status builds the live frame from
 * the reading list and FPids, and StatusFrame wraps it in a packet.
 */
#include "tests/support/SimObdModule.h"

#include "foundation/TroubleCode.h"
#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/SimObdBootLoader.h"
#include "tests/support/TestPackets.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int SupportedMapSize = 32;
// The link's packet rules bound the lists a reply may carry.
constexpr std::size_t MaxReadingList = 10;
constexpr std::size_t MaxEcus = 4;
constexpr int SettingsReplySize = 255;

} // namespace

SimObdModule::SimObdModule(std::uint8_t Context) : Identity(64, '\0'), FContext(Context)
{
    Identity[52] = 16;
    Identity[54] = 20;
    Identity[55] = 7;
    Identity[56] = 29;
}

QByteArray SimObdModule::Reply(std::uint8_t Message, const QByteArray& Data) const
{
    // The module answers as device 4, the controller's own OBD as device 1.
    return TestPackets::Make1(FContext == 6 ? 4 : 1, 0, FContext, Message, Data);
}

QByteArray SimObdModule::Codes(const QStringList& Texts) const
{
    // A text that does not parse is left out; a zero pair ends the list, so no codes gives just
    // two zero bytes.
    QByteArray words;
    for (const QString& text : Texts) {
        std::uint8_t code[2] = {};
        if (TroubleCode::StrToTroubleCode(text, code))
            words += QByteArray(reinterpret_cast<const char*>(code), 2);
    }
    return words + QByteArray(2, '\0');
}

std::vector<QByteArray> SimObdModule::Answer(const QByteArray& Request)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Request.constData());
    if (Request.size() < static_cast<qsizetype>(MorvPacketHeader1_t_::DataOffset) || header->Dev.Context() != FContext)
        return {};
    const QByteArray data = TestPackets::Data1(Request);
    if (QByteArray reply; BootLoader != nullptr && FContext == 6 && BootLoader->Answer(header->Msg, data, reply)) {
        // A null reply means the loader took the message and stays silent, so the switch below
        // must not answer it either.
        if (reply.isNull())
            return {};
        return { Reply(header->Msg, reply) };
    }
    switch (header->Msg) {
    case 3:
        return { Reply(3, Codes(StoredCodes)) };
    case 7:
        return { Reply(7, Codes(PendingCodes)) };
    case 4:
        ++Erased;
        StoredCodes.clear();
        PendingCodes.clear();
        return { Reply(4, {}) };
    case 133: {
        const std::size_t count = std::min(ReadingList.size(), MaxReadingList);
        QByteArray list;
        list += static_cast<char>(std::min<std::size_t>(OwnCount, count));
        list += static_cast<char>(count);
        list += QByteArray(reinterpret_cast<const char*>(ReadingList.data()), static_cast<qsizetype>(count));
        return { Reply(133, list) };
    }
    case 134: {
        // The module keeps its own PIDs and reads the chosen ones after them.
        if (data.isEmpty())
            return {};
        // The count byte may claim more PIDs than follow it: 3, 12, 13 takes two.
        const auto count = std::min<qsizetype>(static_cast<std::uint8_t>(data[0]), data.size() - 1);
        // Keeps the module's own PIDs and drops the earlier choice: with OwnCount 1, { 0x0C, 0x0D
        // } and a request for 0x05 become { 0x0C, 0x05 }.
        ReadingList.resize(std::min<std::size_t>(OwnCount, ReadingList.size()));
        for (qsizetype i = 0; i < count; ++i)
            ReadingList.push_back(static_cast<std::uint8_t>(data[1 + i]));
        return { Reply(134, {}) };
    }
    case 135: {
        QByteArray map(SupportedMapSize, '\0');
        // PID 1 is the top bit of byte 0, so PID 0x0C sets 0x80 >> 3 = 0x10 in byte 1. PID 0 has
        // no bit; it would give a negative shift.
        for (const auto& [pid, value] : FPids)
            if (pid != 0)
                map[(pid - 1) / 8] = static_cast<char>(map[(pid - 1) / 8] | 0x80 >> ((pid - 1) % 8));
        const std::size_t count = std::min(Ecus.size(), MaxEcus);
        map += static_cast<char>(count);
        // Unused slots are sent as zero, which keeps the data at 32 + 1 + 16 = 49 bytes however
        // many ECUs answer.
        for (std::size_t i = 0; i < MaxEcus; ++i) {
            char address[4];
            qToBigEndian(i < count ? Ecus[i] : 0u, address);
            map += QByteArray(address, 4);
        }
        return { Reply(135, map) };
    }
    case 140: {
        // Addressed write of the settings block.
        if (FContext != 6 || !TestPackets::WriteAt(Settings, data))
            return {};
        return { Reply(140, {}) };
    }
    case 241: {
        if (FContext != 6)
            return {};
        // The loader does not claim message 241, so a new session arrives here even while it is
        // active.
        if (BootLoader != nullptr && BootLoader->Active()) {
            QByteArray identity = Identity.left(SimObdBootLoader::IdentitySize);
            identity[0] = 1;
            return { Reply(241, identity) };
        }
        return { Reply(241, Identity) };
    }
    case 139:
        if (FContext != 6)
            return {};
        return { Reply(139, Settings.left(SettingsReplySize)) };
    default:
        return {};
    }
}

QByteArray SimObdModule::StatusFrame() const
{
    return Reply(129, Status());
}

QByteArray SimObdModule::Status() const
{
    const bool connected = LinkState >= 12 && LinkState <= 14;
    QByteArray frame;
    // The state fills the high nibble: 12 gives 0xC0.
    frame += static_cast<char>(LinkState << 4);
    frame += static_cast<char>(ErrorFlags);
    frame += static_cast<char>(connected ? 0x04 : 0x00);
    frame += static_cast<char>(LearnedValue);
    frame += '\0';
    if (connected)
        for (std::uint8_t pid : ReadingList) {
            const auto it = FPids.find(pid);
            // A listed PID without a value is left out whole, its number included.
            if (it == FPids.end())
                continue;
            frame += static_cast<char>(pid);
            frame += it->second;
        }
    return frame;
}
