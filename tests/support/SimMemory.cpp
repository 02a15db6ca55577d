/*
 * Holds the controller's memory pages and answers the program's requests on them. Answer checks
 * the packet, then its context picks the work: error report, page read or lock code, page write,
 * live data, or command. Commands and writes change the same pages that later reads return, so the
 * program sees its own changes. An empty result means that no reply is sent, which is also how
 * requests for absent pages end.
 */
#include "tests/support/SimMemory.h"

#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/TestPackets.h"

#include <algorithm>

namespace {

// Area, pages and the bytes of each page on the wire.
struct TAreaShape {
    int Area;
    int Pages;
    int Size;
};
// clang-format off
constexpr TAreaShape Shapes[] = {
    { 1, 8, 256 }, { 3, 4, 500 }, { 4, 1, 500 }, { 5, 1, 512 }, { 6, 4, 256 }, { 7, 1, 256 }, { 8, 1, 256 },
    { 9, 8, 256 }, { 10, 1, 500 }, { 11, 1, 256 }, { 12, 1, 500 }, { 13, 1, 500 },
};
// clang-format on

// A recognisable, different pattern per area and page.
QByteArray Pattern(int area, int page, int size)
{
    // Area 3, page 2, byte 20 gives 140 + 93 + 26 = 259, which is kept as 3.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + area * 31 + page * 13) & 0xFF);
    return bytes;
}

} // namespace

SimMemory::SimMemory()
{
    for (const auto& shape : Shapes)
        for (int page = 0; page < shape.Pages; ++page)
            FAreas[shape.Area][page] = Pattern(shape.Area, page, shape.Size);
}

QByteArray* SimMemory::Find(int area, int page)
{
    // Both indices wrap at 16, as the two halves of a message byte do. Pages that Shapes does not
    // list stay empty, and empty means absent here.
    QByteArray& bytes = FAreas[area & 15][page & 15];
    return bytes.isEmpty() ? nullptr : &bytes;
}

QByteArray SimMemory::Page(int area, int page) const
{
    return FAreas[area & 15][page & 15];
}

void SimMemory::SetPage(int area, int page, const QByteArray& bytes)
{
    // An absent page stays absent. The new bytes may differ in length, and whole-page writes must
    // then match the new size.
    if (QByteArray* target = Find(area, page))
        *target = bytes;
}

QByteArray SimMemory::Answer(const QByteArray& request)
{
    if (request.size() < static_cast<int>(MorvPacketHeader1_t_::DataOffset))
        return {};
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(request.constData());
    // Just a packet of device type 0 whose stated length equals the bytes given is taken; anything
    // else gets no reply.
    if (header->Dev.Type() != 0 || header->GetPacketLength() != request.size())
        return {};
    const uint8_t message = header->Msg;
    switch (header->Dev.Context()) {
    case 0:
        return message == 2 ? TestPackets::Make1(1, 0, 0, 2, ErrorReply) : QByteArray();
    case 1:
        if (message == LockCodeMessage) {
            Unlock(TestPackets::Data1(request));
            return {};
        }
        return ReadReply(message >> 4, message & 15);
    case 2:
        return WriteReply(message, TestPackets::Data1(request));
    case 3: {
        ++LiveReplies;
        // The record is zeros but for the session byte and the first length-prefixed item,
        // LiveStatus. The zeros behind it read as items of length 0.
        QByteArray live(40, '\0');
        live[0] = static_cast<char>(FSession);
        live[1] = static_cast<char>(LiveStatus.size());
        live.replace(2, LiveStatus.size(), LiveStatus);
        return TestPackets::Make1(1, 0, 3, message, live);
    }
    case 4: {
        // The log keeps the full data, while the reply echoes at most the first byte. Commands
        // without an effect here are logged and acknowledged too.
        Commands.emplace_back(message, TestPackets::Data1(request));
        const QByteArray argument = TestPackets::Data1(request).left(1);
        if (message == FlatMultiplierCommand && argument.size() == 1)
            SetFlatMultiplier(static_cast<uint8_t>(argument[0]));
        if (message == EraseErrorsCommand)
            EraseErrors();
        QByteArray* settings = Find(8, 0);
        if (message == AlgorithmCommand && argument.size() == 1 && settings != nullptr)
            (*settings)[AlgorithmAddress] = argument[0];
        return TestPackets::Make1(1, 0, 4, message, argument);
    }
    default:
        return {};
    }
}

void SimMemory::Unlock(const QByteArray& maskedCode)
{
    if (maskedCode.size() != 3)
        return;
    QByteArray code(3, '\0');
    for (int i = 0; i < 3; ++i)
        code[i] = static_cast<char>(maskedCode[i] ^ MorvPacketHeader1_t_::LockCodeMask[i]);
    // The unmasked code is logged whether or not it fits; the marker is cleared just when it
    // equals the three bytes stored in the settings.
    LockCodes.push_back(code);
    QByteArray* settings = Find(8, 0);
    if (settings != nullptr && settings->mid(LockCodeAddress, 3) == code)
        (*settings)[LockMarkerAddress] = 0;
}

void SimMemory::SetFlatMultiplier(uint8_t value)
{
    // The controller sets the whole multiplier and its two flat nodes.
    if (QByteArray* multiplier = Find(11, 0))
        multiplier->fill(static_cast<char>(value));
    if (QByteArray* settings = Find(8, 0)) {
        (*settings)[65] = static_cast<char>(value);
        (*settings)[95] = static_cast<char>(value);
    }
}

void SimMemory::EraseErrors()
{
    if (ErrorReply.size() < 3)
        return;
    // Byte 2 gives the bitmap's length, and a second length byte follows the bitmap. With lengths
    // 2 and 3 in a 9-byte reply, bytes 3 to 4 and 6 to 8 are cleared and byte 5 stays. The length
    // bytes survive, so the reply keeps its shape, and the limits hold the clearing within it.
    const qsizetype bitmap = std::min<qsizetype>(static_cast<uint8_t>(ErrorReply[2]), ErrorReply.size() - 3);
    ErrorReply.replace(3, bitmap, QByteArray(bitmap, '\0'));
    const qsizetype count = 3 + bitmap;
    if (count >= ErrorReply.size())
        return;
    const qsizetype values
        = std::min<qsizetype>(static_cast<uint8_t>(ErrorReply[count]), ErrorReply.size() - count - 1);
    ErrorReply.replace(count + 1, values, QByteArray(values, '\0'));
}

QByteArray SimMemory::ReadReply(int area, int page)
{
    const QByteArray* bytes = Find(area, page);
    if (bytes == nullptr)
        return {};
    // The message is put together again as the request had it: area 9, page 3 gives 147.
    return TestPackets::Make1(1, 0, 1, static_cast<uint8_t>(area * 16 + page), *bytes);
}

QByteArray SimMemory::WriteReply(uint8_t message, const QByteArray& data)
{
    const int area = message >> 4;
    const int page = message & 15;
    // No area in Shapes has more than 8 pages, so page 15 is free to mark an addressed write.
    if (page == 15) {
        // Addressed write into the area's first page.
        QByteArray* target = Find(area, 0);
        if (target == nullptr || !TestPackets::WriteAt(*target, data))
            return {};
        // The first four bytes, offset and count, go back without the written data.
        return TestPackets::Make1(1, 0, 2, message, data.left(4));
    }
    QByteArray* target = Find(area, page);
    // A whole-page write must bring exactly the page's size; otherwise the page stays as it was
    // and no reply is sent.
    if (target == nullptr || data.size() != target->size())
        return {};
    *target = data;
    return TestPackets::Make1(1, 0, 2, message);
}

int SimMemory::CommandsOf(uint8_t Message, std::size_t From) const
{
    // From is a position in Commands, at most its size. Taking the size before a step and passing
    // it here counts just the commands that came after.
    return static_cast<int>(std::count_if(Commands.begin() + static_cast<std::ptrdiff_t>(From), Commands.end(),
        [Message](const auto& Command) { return Command.first == Message; }));
}
