// The connect procedure when the first controller's answers to the
// identification are lost, on the in-process line with the OBD module
// answering beside it: the controller is asked again while its tries last
// and found; only a controller that answers none of them is taken for absent,
// and one whose answer comes after that is connected all the same.
#include "link/MorvPacketMsg1_t_.h"
#include "tests/controller/ModelOnSimPort.h"

#include <ostream>

namespace {

using TFault = SimFaultScript::TFault;

constexpr std::uint16_t IdentificationAnswer = MorvPacketMsg1_t_::Make(1, 0, 0, 0, 0);
constexpr int Tries = TDeviceChannel::DefaultRetries + 1;

struct TCase {
    int Lost;
    bool Found;
};

void PrintTo(const TCase& Case, std::ostream* Out)
{
    *Out << Case.Lost << " lost";
}

class IdentificationLoss : public ModelOnSimPort, public ::testing::WithParamInterface<TCase> {};

TEST_P(IdentificationLoss, TheControllerIsFoundWhileItsTriesLast)
{
    const TCase& c = GetParam();
    for (int i = 0; i < c.Lost; ++i)
        Sim.Faults().NextOf(TFault::Drop, IdentificationAnswer);
    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() >= 10; }, 60000))
        << "stage " << Model.ConnectStage() << ", phase " << Model.PollPhase();
    EXPECT_EQ(Sim.Faults().Count(TFault::Drop), c.Lost);
    EXPECT_EQ(Model.Identified(), c.Found);
    EXPECT_EQ(Count(ceObdModuleOnly), c.Found ? 0 : 1);
    EXPECT_EQ(Count(ceIdentified) > 0, c.Found);
}

INSTANTIATE_TEST_SUITE_P(Answers, IdentificationLoss,
    ::testing::Values(TCase{ 1, true }, TCase{ Tries - 1, true }, TCase{ Tries, false }),
    [](const ::testing::TestParamInfo<TCase>& Info) {
        return Info.param.Found ? "Lost" + std::to_string(Info.param.Lost) : std::string("AllLost");
    });

// The last try's answer comes after the evaluation took the line for the
// module's alone: the controller is connected after all, never left
// identified without its reads and live data.
using LateIdentification = ModelOnSimPort;

TEST_F(LateIdentification, AControllerAnsweringAfterTheModuleWasTakenAloneIsConnected)
{
    for (int i = 1; i < Tries; ++i)
        Sim.Faults().NextOf(TFault::Drop, IdentificationAnswer);
    Sim.Faults().NextOf(TFault::Delay, IdentificationAnswer);
    Sim.Faults().SetDelayMs(1500);
    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceObdModuleOnly) == 1; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() >= 10 && Model.LinkResult() == 3; }, 60000))
        << "stage " << Model.ConnectStage() << ", link result " << Model.LinkResult();
    EXPECT_TRUE(Model.Identified());
    EXPECT_GT(Count(ceSettingsRead), 0);
}

} // namespace
