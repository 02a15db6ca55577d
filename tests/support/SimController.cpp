/*
 * Plays the controller at the far end of the line. Receive gathers input until whole packets can
 * be cut from it, and Answer hands each accepted request to the first part that claims it: the
 * second controller, an OBD side, the boot loader, the identification, the engine or the memory.
 * Replies go through Put, which applies the scripted faults, and wait in FOutput until TakeChunks
 * or TakeOutput empties it. Pass-through mode, boot loader state and the session number carry over
 * from one request to the next.
 */
#include "tests/support/SimController.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"
#include "link/TMorvPacket1.h"
#include "tests/support/SimEngine.h"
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
    block[69] = 10; // analog inputs, as many as the simulated engine sends
    block[72] = 3;
    block[78] = 32;
    return block;
}

// Value of the identification's first byte while the boot loader is active; AnswerBootLoader sets
// it and Answer tests it.
constexpr char BootLoaderKind = 1;
constexpr std::uint8_t LiveContext = 3;

} // namespace

SimController::SimController() : FIdentification(DefaultIdentification())
{
}

QByteArray SimController::Page(int area, int page) const
{
    return FMemory.Page(area, page);
}

void SimController::SetIdentification(const QByteArray& block)
{
    // Longer blocks are cut and shorter ones padded with zeros, so the later access to byte 0 is
    // in range.
    FIdentification = block.left(IdentificationSize);
    FIdentification.resize(IdentificationSize, '\0');
}

void SimController::Receive(const QByteArray& bytes)
{
    if (FFaults.Vanished())
        return;
    // The echo goes straight to the output, ahead of any reply and untouched by the faults.
    if (FEcho)
        FOutput.push_back({ bytes, 0 });
    Writes.push_back(bytes);
    FInput += bytes;
    // One write may hold several packets, or only the rest of one begun earlier, so the loop runs
    // until no complete packet is left.
    for (;;) {
        if (FPassThrough) {
            // A length of 0 falls through to the ordinary parser, which is how the request that
            // ends pass-through is still recognised.
            if (const qsizetype length = PassedThroughLength()) {
                for (const SimLineChunk& said : FPanel.Receive(FInput.left(length)))
                    Put(said.Bytes, said.DelayMs);
                FInput.remove(0, length);
                continue;
            }
        }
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
        // Requests keeps each packet of device type 0 with a good checksum, even one marked
        // NotExpected that gets no answer below.
        if (!(state.Status & TMorvPacketState::BadCheckSum)
            && reinterpret_cast<const MorvPacketHeader1_t_*>(FInput.constData() + position)->Dev.Type() == 0)
            Requests.push_back(FInput.mid(position, length));
        if (!(state.Status & (TMorvPacketState::NotExpected | TMorvPacketState::BadCheckSum)))
            Answer(FInput.mid(position, length));
        // Removes everything up to the packet's end, including any garbage before it, so the next
        // pass starts on fresh bytes.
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

void SimController::Put(const QByteArray& reply, int DelayMs)
{
    // The faults may split a reply or leave no chunks, in which case nothing is sent.
    std::vector<SimLineChunk> chunks = FFaults.Apply(reply);
    // Delaying the first chunk shifts the whole reply, since the port adds up delays: chunks of 0
    // and 20 ms with 50 extra arrive at 50 and 70.
    if (!chunks.empty())
        chunks.front().DelayMs += DelayMs;
    for (SimLineChunk& chunk : chunks)
        FOutput.push_back(std::move(chunk));
}

qsizetype SimController::PassedThroughLength() const
{
    constexpr qsizetype H2 = MorvPacketHeader2_t_::DataOffset;
    // The header can be read only once all its bytes are there.
    if (FInput.size() < H2)
        return 0;
    const auto* header = reinterpret_cast<const MorvPacketHeader2_t_*>(FInput.constData());
    const qsizetype length = header->GetPacketLength();
    // A packet that has not fully arrived also gives 0, and its bytes stay in FInput.
    if (!header->IsValid() || length > FInput.size())
        return 0;
    return header->IsCheckSumValid() ? length : 0;
}

// Returns true when the request belongs here, even if nothing is sent back, so that Answer stops
// looking.
bool SimController::AnswerBootLoader(const QByteArray& request)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(request.constData());
    const uint8_t context = header->Dev.Context();
    if (context == 1 && (header->Msg == 240 || header->Msg == 241)) {
        // Lead-in and return request of a pass-through to the bus.
        FPassThrough = header->Msg == 240;
        return true;
    }
    if (context == 4 && (header->Msg == 5 || header->Msg == 12)) {
        if (header->Msg == 5)
            FBootLoader.Enter();
        else
            FBootLoader.Leave();
        // Keeps the identification in step, so the next identification request shows which mode is
        // running.
        FIdentification[0] = FBootLoader.Active() ? 1 : 0;
        Put(TestPackets::Make1(1, 0, 4, header->Msg, TestPackets::Data1(request).left(1)));
        return true;
    }
    if (context == 2 && header->Msg == 255) {
        // A refused block is met with silence, yet still counts as handled.
        if (const auto ack = FBootLoader.Take(TestPackets::Data1(request)))
            Put(TestPackets::Make1(1, 0, 2, 255, *ack));
        return true;
    }
    return false;
}

void SimController::Answer(const QByteArray& request)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(request.constData());
    if (header->Dev.Type() != 0)
        return; // not from the program
    // Flagged requests are for the second controller alone; without one they go unanswered and
    // never reach the first.
    if (header->Dev.Flag()) {
        if (FSecond)
            if (const QByteArray reply = FSecond->Answer(request); !reply.isEmpty())
                Put(reply);
        return;
    }
    for (SimObdModule* side : FObdSides)
        if (header->Dev.Context() == side->Context()) {
            for (const QByteArray& reply : side->Answer(request))
                Put(reply);
            // A matching side ends the search even when it gives no replies.
            return;
        }
    // Asked before the memory is ruled out below, so a request to leave the boot loader still gets
    // through.
    if (AnswerBootLoader(request))
        return;
    if (header->Dev.Context() == 0 && header->Msg == 0) {
        // Live data must echo the session the identification request set.
        const QByteArray session = TestPackets::Data1(request);
        // A request without data leaves the session as it was.
        if (!session.isEmpty())
            FMemory.SetSession(static_cast<uint8_t>(session[0]));
        Put(TestPackets::Make1(1, 0, 0, 0, FIdentification));
        return;
    }
    if (FIdentification[0] == BootLoaderKind)
        return; // a boot loader serves no memory
    if (FEngine != nullptr) {
        // The engine sees every request that gets this far, but answers only those for live data;
        // the rest go on to the memory.
        FEngine->Take(request);
        if (header->Dev.Context() == LiveContext) {
            PutLiveReply(FEngine->LiveReply(FMemory.Session(), header->Msg));
            return;
        }
    }
    if (const QByteArray reply = FMemory.Answer(request); !reply.isEmpty()) {
        if (header->Dev.Context() == LiveContext)
            PutLiveReply(reply);
        else
            Put(reply);
    }
}

void SimController::SetObdModule(SimObdModule* Module)
{
    FObdSides.clear();
    if (Module != nullptr)
        FObdSides.push_back(Module);
}

void SimController::PutLiveReply(const QByteArray& reply)
{
    Put(reply);
    // Each streaming side adds its status frame behind the live reply, as a separate Put, so the
    // faults treat it as a reply of its own.
    for (SimObdModule* side : FObdSides)
        if (side->Streams)
            Put(side->StatusFrame());
}
