// How a read of the OBD trouble codes stands against the simulated OBD
// module on the in-process line: answered only once the module answered,
// with its codes or with none, a lost answer asked for again; given up, with
// what came so far, when the link closes or starts over (the controller
// falls silent and its live data's tries are spent, or the codes' own tries
// are) while the answers are awaited. A read belongs to its connection: the
// next one starts with none.
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketMsg1_t_.h"
#include "tests/controller/ModelOnSimPort.h"

#include <ostream>

namespace {

using TCodeRead = TObdSide::TCodeRead;
using TFault = SimFaultScript::TFault;

// The module's answers with the stored and with the pending codes.
constexpr std::uint16_t StoredCodesAnswer = MorvPacketMsg1_t_::Make(4, 0, 0, 6, 3);
constexpr std::uint16_t PendingCodesAnswer = MorvPacketMsg1_t_::Make(4, 0, 0, 6, 7);
constexpr int Tries = TDeviceChannel::DefaultRetries + 1;

enum class TLine {
    Answers,
    StoredCodesLostOnce,
    PendingCodesNeverCome,
    FallsSilent,
    FallsSilentAfterTheStoredCodes,
    Closes
};

struct TCase {
    const char* Name;
    QStringList Stored;
    TLine Line;
    TCodeRead Expected;
    std::size_t Codes;
};

void PrintTo(const TCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ObdCodeRead : public ModelOnSimPort, public ::testing::WithParamInterface<TCase> {};

TEST_P(ObdCodeRead, StandsAnsweredOnlyOnceTheModuleAnswered)
{
    const TCase& c = GetParam();
    ConnectUntilLiveData();
    Module.StoredCodes = c.Stored;
    Module.PendingCodes.clear();
    Model.Obd().SetMode(2);
    EXPECT_EQ(Model.Obd().CodeRead(), TCodeRead::NotRead);
    if (c.Line == TLine::StoredCodesLostOnce)
        Sim.Faults().NextOf(TFault::Drop, StoredCodesAnswer);
    for (int i = 0; c.Line == TLine::PendingCodesNeverCome && i < Tries; ++i)
        Sim.Faults().NextOf(TFault::Drop, PendingCodesAnswer);
    if (c.Line == TLine::FallsSilent)
        Sim.Faults().Next(SimFaultScript::TFault::Silent);
    if (c.Line == TLine::FallsSilentAfterTheStoredCodes)
        EventHook = [&](int Code) {
            if (Code == ceObdStoredCodes)
                Sim.Faults().Next(SimFaultScript::TFault::Silent);
        };
    Model.Obd().ReadTroubleCodes();
    EXPECT_EQ(Model.Obd().CodeRead(), TCodeRead::Awaited);
    EXPECT_EQ(Count(ceObdCodeRead), 1) << "the owner is told the read began";
    if (c.Line == TLine::Closes)
        Link.Close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model.Obd().CodeRead() != TCodeRead::Awaited; }, 60000));
    EXPECT_EQ(Model.Obd().CodeRead(), c.Expected);
    EXPECT_EQ(Model.Obd().TroubleCodes.size(), c.Codes);
    EXPECT_EQ(Count(ceObdCodeRead), c.Expected == TCodeRead::Failed ? 2 : 1) << "the owner is told a read failed";
}

const QStringList TwoCodes{ QStringLiteral("P0171"), QStringLiteral("P0300") };

INSTANTIATE_TEST_SUITE_P(Lines, ObdCodeRead,
    ::testing::Values(TCase{ "CodesAnswered", TwoCodes, TLine::Answers, TCodeRead::Answered, 2 },
        TCase{ "NoCodesAnswered", {}, TLine::Answers, TCodeRead::Answered, 0 },
        TCase{ "StoredCodesAskedAgain", TwoCodes, TLine::StoredCodesLostOnce, TCodeRead::Answered, 2 },
        TCase{ "PendingCodesNeverCome", TwoCodes, TLine::PendingCodesNeverCome, TCodeRead::Failed, 2 },
        TCase{ "ControllerSilent", TwoCodes, TLine::FallsSilent, TCodeRead::Failed, 0 },
        TCase{ "SilentBeforeThePendingCodes", TwoCodes, TLine::FallsSilentAfterTheStoredCodes, TCodeRead::Failed, 2 },
        TCase{ "LinkClosed", TwoCodes, TLine::Closes, TCodeRead::Failed, 0 }),
    [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

class ObdCodeReadAcrossConnections : public ModelOnSimPort {
protected:
    void SetUp() override
    {
        ModelOnSimPort::SetUp();
        ConnectUntilLiveData();
        Module.StoredCodes = TwoCodes;
        Module.PendingCodes.clear();
        Model.Obd().SetMode(2);
    }
    // How many connect procedures asked the module for a session.
    int Sessions() const
    {
        return static_cast<int>(std::count_if(Sim.Requests.begin(), Sim.Requests.end(), [](const QByteArray& P) {
            const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(P.constData());
            return header->Dev.Context() == TObdModule::Context && header->Msg == 241;
        }));
    }
    bool ReadStands(TCodeRead Read)
    {
        return QTest::qWaitFor([&] { return Model.Obd().CodeRead() == Read; }, 60000);
    }
    bool NothingRead() const
    {
        return Model.Obd().CodeRead() == TCodeRead::NotRead && Model.Obd().TroubleCodes.empty();
    }
};

TEST_F(ObdCodeReadAcrossConnections, AnAnsweredReadEndsWithItsLink)
{
    Model.Obd().ReadTroubleCodes();
    ASSERT_TRUE(ReadStands(TCodeRead::Answered));
    ASSERT_EQ(Model.Obd().TroubleCodes.size(), 2u);
    Link.Close();
    EXPECT_TRUE(NothingRead()) << "the list was the closed link's";
    EXPECT_EQ(Count(ceObdCodeRead), 2) << "the owner is told";
    // The line comes back with a car that holds a code: it was never read.
    Module.StoredCodes = QStringList{ QStringLiteral("P0171") };
    ASSERT_TRUE(Link.Open());
    ConnectUntilLiveData();
    EXPECT_TRUE(NothingRead());
}

TEST_F(ObdCodeReadAcrossConnections, AFailedReadIsSaidUntilADeviceAnswersAgain)
{
    Sim.Faults().Next(TFault::Silent);
    Model.Obd().ReadTroubleCodes();
    ASSERT_TRUE(ReadStands(TCodeRead::Failed));
    // The link starts over and over on the silent line: still failed.
    const int sessions = Sessions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sessions() >= sessions + 2; }, 60000));
    EXPECT_EQ(Model.Obd().CodeRead(), TCodeRead::Failed);
    Sim.Faults().Recover();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }, 60000));
    EXPECT_TRUE(NothingRead()) << "the device found was never asked";
}

} // namespace
