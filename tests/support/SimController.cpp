#include "tests/support/SimController.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvPacket1.h"
#include "tests/support/SimObdModule.h"
#include "tests/support/TestPackets.h"

#include <cstring>

namespace {

// A normal firmware of a four-injector controller with OBD, built 2024-03-15.
QByteArray DefaultIdentification()
{
    QByteArray block(SimController::IdentificationSize, '\0');
    block[1] = 'A';
    block[2] = 0x02;
    block[3] = 3;
    block[4] = 4;
    const char identity[] = "SIM-CONTROLLER";
    std::memcpy(block.data() + 9, identity, sizeof identity - 1);
    block[42] = 0x01;
    block[47] = 90;
    block[48] = 24;
    block[49] = 3;
    block[50] = 15;
    block[69] = 4;
    block[72] = 3;
    block[78] = 32;
    return block;
}

// A page filled with a pattern of its own, so a read of the wrong page shows.
QByteArray PatternPage(int area, int page, int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(area * 37 + page * 11 + i);
    return data;
}

constexpr uint8_t MemoryReadContext = 1;

} // namespace

SimController::SimController()
    : FIdentification(DefaultIdentification())
{
    for (int page = 0; page < 8; ++page)
        FPages[{ 1, page }] = PatternPage(1, page, 256);
    for (int page = 0; page < 4; ++page)
        FPages[{ 3, page }] = PatternPage(3, page, 500);
    FPages[{ 5, 0 }] = PatternPage(5, 0, 512);
}

QByteArray SimController::Page(int area, int page) const
{
    const auto it = FPages.find({ area, page });
    return it == FPages.end() ? QByteArray() : it->second;
}

void SimController::SetPage(int area, int page, const QByteArray& data)
{
    QByteArray& stored = FPages[{ area, page }];
    stored = data.left(stored.size());
}

void SimController::SetIdentification(const QByteArray& block)
{
    FIdentification = block.left(IdentificationSize);
    FIdentification.resize(IdentificationSize, '\0');
}

void SimController::Receive(const QByteArray& bytes)
{
    if (FFaults.Vanished())
        return;
    if (FEcho)
        FOutput.push_back({ bytes, 0 });
    FInput += bytes;
    for (;;) {
        unsigned position = 0, length = 0;
        TMorvPacketState state;
        TMorvPacketsMsg awaited;
        unsigned end = TMorvPacket1::RetrievePacket(reinterpret_cast<const uint8_t*>(FInput.constData()),
            static_cast<unsigned>(FInput.size()), position, length, state, awaited, 0xFF);
        if (state.Status == TMorvPacketState::NothingFound || (state.Status & TMorvPacketState::Incomplete)) {
            // Garbage goes; a packet still arriving stays.
            FInput.remove(0, position);
            return;
        }
        if (!(state.Status & (TMorvPacketState::NotExpected | TMorvPacketState::BadCheckSum)))
            Answer(FInput.mid(position, length));
        FInput.remove(0, end);
    }
}

QByteArray SimController::TakeOutput()
{
    QByteArray output;
    for (const SimLineChunk& chunk : TakeChunks())
        output += chunk.Bytes;
    return output;
}

std::vector<SimLineChunk> SimController::TakeChunks()
{
    std::vector<SimLineChunk> output;
    output.swap(FOutput);
    return output;
}

void SimController::Put(const QByteArray& reply)
{
    ++FAnswered;
    for (SimLineChunk& chunk : FFaults.Apply(reply))
        FOutput.push_back(std::move(chunk));
}

void SimController::Answer(const QByteArray& request)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(request.constData());
    if (header->Dev.Type() != 0 || header->Dev.Flag())
        return; // not from the program, or for a second controller that is not there
    if (FObdModule != nullptr && header->Dev.Context() == FObdModule->Context()) {
        for (const QByteArray& reply : FObdModule->Answer(request))
            Put(reply);
        return;
    }
    if (header->Dev.Context() == 0 && header->Msg == 0) {
        Put(TestPackets::Make1(1, 0, 0, 0, FIdentification));
        return;
    }
    if (header->Dev.Context() == MemoryReadContext && header->GetDataLength() == 0) {
        const QByteArray page = Page(header->Msg >> 4, header->Msg & 15);
        if (!page.isEmpty())
            Put(TestPackets::Make1(1, 0, MemoryReadContext, header->Msg, page));
    }
}
