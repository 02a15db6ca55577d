// The simulated controller answers as a controller on a half-duplex line.
#include "tests/support/SimController.h"
#include "link/TMorvPacket1.h"
#include "link/TMorvPacketSet.h"
#include "tests/support/TestPackets.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Identify = TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x42));

// The answer behind the echo, checked against what the request awaits.
QByteArray AnswerTo(const QByteArray& request, const QByteArray& output)
{
    // What the request awaits goes into the scan, so that an answer of another kind would come
    // back marked NotAwaited.
    TMorvPacketsMsg awaited;
    TMorvPacketSet::PacketsMsgFromHeader1(awaited, reinterpret_cast<const uint8_t*>(request.constData()),
        static_cast<unsigned>(request.size()), ProgModeAny);
    // The scan starts behind the echo; from 0 it would meet the echoed request first.
    unsigned position = static_cast<unsigned>(request.size()), length = 0;
    TMorvPacketState state;
    TMorvPacket1::RetrievePacket(reinterpret_cast<const uint8_t*>(output.constData()),
        static_cast<unsigned>(output.size()), position, length, state, awaited, 0xFF);
    EXPECT_EQ(state.Status, TMorvPacketState::NoReply) << "expected, awaited, complete, good, awaits nothing";
    EXPECT_EQ(position, static_cast<unsigned>(request.size())) << "right behind the echo";
    return output.mid(position, length);
}

TEST(SimController, EchoesAndAnswersIdentification)
{
    // Identify has 7 bytes: chunks of 1 and 3 split it, 1000 gives it whole. Output is taken after
    // every piece, so echo and answer have to add up across the calls.
    for (int chunk : { 1, 3, 1000 }) {
        SimController sim;
        QByteArray output;
        for (int at = 0; at < Identify.size(); at += chunk) {
            sim.Receive(Identify.mid(at, chunk));
            output += sim.TakeOutput();
        }
        ASSERT_EQ(output.left(Identify.size()), Identify) << "chunk " << chunk;
        const QByteArray answer = AnswerTo(Identify, output);
        EXPECT_EQ(answer.size(), 6 + SimController::IdentificationSize);
        EXPECT_EQ(TestPackets::Data1(answer), sim.Identification());
        EXPECT_EQ(output.size(), Identify.size() + answer.size()) << "one answer only";
    }
}

TEST(SimController, StaysSilentOnWhatItCannotAnswer)
{
    QByteArray damaged = Identify;
    // Byte 6 is the one data byte; a bit flipped there leaves the header whole and spoils only the
    // checksum.
    damaged[6] = static_cast<char>(damaged[6] ^ 1);
    // clang-format off
    const QByteArray inputs[] = {
        QByteArray("\x55\x13\x00\x55", 4) + QByteArray(20, '\x01'),
        damaged,
        TestPackets::Make1(0, 1, 0, 0, QByteArray(1, 0x42)), // the second controller is not there
        TestPackets::Make1(1, 0, 0, 0, QByteArray(94, 0)),   // another controller's answer
    };
    // clang-format on
    for (const QByteArray& input : inputs) {
        SimController sim;
        sim.Receive(input);
        // Output equal to the input means the echo came and nothing else.
        EXPECT_EQ(sim.TakeOutput(), input) << input.toHex().constData();
    }

    SimController quiet;
    quiet.SetEcho(false);
    quiet.Receive(QByteArray(3, '\x77') + Identify + Identify);
    const QByteArray output = quiet.TakeOutput();
    EXPECT_EQ(output.size(), 2 * (6 + SimController::IdentificationSize)) << "garbage skipped, both answered";
}

TEST(SimController, AnswersWithItsOwnIdentification)
{
    SimController sim;
    // A block full of start bytes also shows that they are not taken for packets inside the
    // answer.
    QByteArray block(SimController::IdentificationSize, '\x55');
    block[0] = 1;
    sim.SetIdentification(block);
    sim.Receive(Identify);
    EXPECT_EQ(TestPackets::Data1(AnswerTo(Identify, sim.TakeOutput())), block);
}

} // namespace

// Each reply fault drawn with its own chance; a fault not named never comes.
TEST(SimFaultScript, FaultsComeWithTheirOwnChances)
{
    using Fault = SimFaultScript::TFault;
    SimFaultScript script;
    // The fixed seed gives the same draws in each run, so the counts below do not vary.
    script.Seed(20240315);
    script.SetChance(Fault::Drop, 30);
    script.SetChance(Fault::Corrupt, 20);
    constexpr int replies = 2000;
    for (int i = 0; i < replies; ++i)
        script.Apply(Identify);
    EXPECT_NEAR(script.Count(Fault::Drop), replies * 30 / 100, replies / 20);
    // The bounds are 400 give or take 100, which shows that Corrupt has a chance of its own: drawn
    // only for the 70 % of replies not dropped, it would come about 280 times and miss the lower
    // bound of 300.
    EXPECT_NEAR(script.Count(Fault::Corrupt), replies * 20 / 100, replies / 20);
    for (Fault none : { Fault::Delay, Fault::Duplicate, Fault::Truncate, Fault::Silent, Fault::Vanish })
        EXPECT_EQ(script.Count(none), 0) << SimFaultScript::Name(none).toStdString();

    // At a chance of 100 the fault comes each time, so no seed is needed.
    SimFaultScript always;
    always.SetChance(Fault::Delay, 100);
    always.SetDelayMs(250);
    for (int i = 0; i < 20; ++i) {
        const std::vector<SimLineChunk> chunks = always.Apply(Identify);
        // The delay travels beside the bytes: the reply stays in one piece and unchanged.
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0].DelayMs, 250);
        EXPECT_EQ(chunks[0].Bytes, Identify);
    }
}
