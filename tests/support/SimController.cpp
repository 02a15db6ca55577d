#include "tests/support/SimController.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvPacket1.h"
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

} // namespace

SimController::SimController()
    : FIdentification(DefaultIdentification())
{
}

void SimController::SetIdentification(const QByteArray& block)
{
    FIdentification = block.left(IdentificationSize);
    FIdentification.resize(IdentificationSize, '\0');
}

void SimController::Receive(const QByteArray& bytes)
{
    if (FEcho)
        FOutput += bytes;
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
    QByteArray output = FOutput;
    FOutput.clear();
    return output;
}

void SimController::Answer(const QByteArray& request)
{
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(request.constData());
    if (header->Dev.Type() != 0 || header->Dev.Flag())
        return; // not from the program, or for a second controller that is not there
    if (header->Dev.Context() == 0 && header->Msg == 0)
        FOutput += TestPackets::Make1(1, 0, 0, 0, FIdentification);
}
