// How a read of the OBD trouble codes stands against the simulated OBD
// module on the in-process line: answered only once the module answered,
// with its codes or with none; given up, with what came so far, when the
// link closes or starts over (the controller falls silent and its live
// data's tries are spent) while the answers are awaited.
#include "tests/controller/ModelOnSimPort.h"

#include <ostream>

namespace {

using TCodeRead = TObdSide::TCodeRead;

enum class TLine { Answers, FallsSilent, FallsSilentAfterTheStoredCodes, Closes };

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
        TCase{ "ControllerSilent", TwoCodes, TLine::FallsSilent, TCodeRead::Failed, 0 },
        TCase{ "SilentBeforeThePendingCodes", TwoCodes, TLine::FallsSilentAfterTheStoredCodes, TCodeRead::Failed, 2 },
        TCase{ "LinkClosed", TwoCodes, TLine::Closes, TCodeRead::Failed, 0 }),
    [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

} // namespace
