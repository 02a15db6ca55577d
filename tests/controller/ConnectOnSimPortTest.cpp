// The connection on the in-process line: settings replies held back by a
// write of the block, a stage left waiting with nothing on its way, and a
// calibration's restore across a reconnect and a disconnect.
#include "tests/controller/ModelOnSimPort.h"
#include "tests/support/TestPackets.h"

#include "link/MorvPacketHeader1_t_.h"

#include <QElapsedTimer>

namespace {

class ConnectOnSimPort : public ModelOnSimPort {
protected:
    struct Request {
        int Context, Message;
        QByteArray Data;
    };
    // The protocol-1 packets the program wrote from write Mark on, plain.
    std::vector<Request> WrittenSince(std::size_t Mark) const
    {
        std::vector<Request> requests;
        const auto& writes = Port->Writes();
        for (std::size_t i = Mark; i < writes.size(); ++i) {
            const QByteArray& bytes = writes[i];
            qsizetype at = 0;
            while (at + MorvPacketHeader1_t_::DataOffset <= bytes.size()) {
                const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(bytes.constData() + at);
                const qsizetype length = header->GetPacketLength();
                if (!header->IsValid() || length == 0 || at + length > bytes.size())
                    break;
                const QByteArray packet = bytes.mid(at, length);
                requests.push_back({ header->Dev.Context(), header->Msg, TestPackets::Data1(packet) });
                at += length;
            }
        }
        return requests;
    }
    int CountWritten(std::size_t Mark, int Context, int Message, const QByteArray& Data) const
    {
        int n = 0;
        for (const Request& r : WrittenSince(Mark))
            n += r.Context == Context && r.Message == Message && r.Data == Data;
        return n;
    }
    bool WaitFor(const std::function<bool()>& Done) { return QTest::qWaitFor(Done, 60000); }
    bool LiveDataFlow() const { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }
    std::uint8_t SimSetting(int Address) const { return static_cast<std::uint8_t>(Sim.Page(8, 0)[Address]); }

    // A calibration with the connection test, held at its step 4: setting
    // 125 (switching method) set aside and injectors out of service. The
    // simulated engine never idles: its prompts are confirmed.
    void CalibrateUntilConnectionTest()
    {
        Model.StartConnectProcedure(true, true);
        ASSERT_TRUE(WaitFor([this] { return LiveDataFlow(); }));
        Model.WriteSettingRouted(125, 2, TWriteName(QStringLiteral("edit")));
        Model.StartCalibration(false, true, true, false);
        Model.ConfirmCalibrationPrompt(0);
        Model.ConfirmCalibrationPrompt(2);
        ASSERT_TRUE(WaitFor([this] { return Model.Calibration.CalibrationStep == 4; }));
        ASSERT_TRUE(WaitFor([this] { return SimSetting(125) == 0; }));
    }
    // Setting 125 written back with 2, injectors 255, calibration mode left,
    // each once.
    void ExpectRestoredOnce(std::size_t Mark)
    {
        EXPECT_EQ(SimSetting(125), 2);
        EXPECT_EQ(CountWritten(Mark, 2, 0x8F, QByteArray("\x7D\x00\x01\x00\x02", 5)), 1);
        EXPECT_EQ(CountWritten(Mark, 4, 2, QByteArray(1, '\xFF')), 1);
        EXPECT_EQ(CountWritten(Mark, 4, 11, QByteArray(1, '\0')), 1);
        EXPECT_FALSE(Model.Calibration.Calibrating);
    }
};

TEST_F(ConnectOnSimPort, FirstSettingsReplyHeldBackByAWriteIsAskedForAgain)
{
    ASSERT_TRUE(Model.RequestSettings());
    ASSERT_TRUE(Link.GetTxQue().empty()) << "the read is on its way";
    // The model's own: a user's edit waits until the connect is done.
    Model.WriteSettingRouted(40, 0x5A, TWriteName::OfModel());
    ASSERT_TRUE(WaitFor([this] { return Model.PollPhase() == TSterownik::ppPolling && Count(ceLiveData) > 0; }));
    EXPECT_EQ(Count(ceSettingsRead), 1);
    EXPECT_EQ(Model.Settings[40], 0x5A);
    EXPECT_EQ(SimSetting(40), 0x5A);
    ASSERT_TRUE(WaitFor([this] { return Count(ceVehicleInfoRead) == 1 && Count(ceHistoryRead) == 1; }))
        << "the first read's follow-up reads";
}

// The stage after the identification loses its request without a loss to
// tell (the queue emptied under it): nothing would ever end its wait but
// its deadline, which starts the procedure again.
TEST_F(ConnectOnSimPort, AStageWaitingWithNothingOnItsWayStartsTheProcedureAgain)
{
    EventHook = [this](int Code) {
        if (Code == ceIdentified)
            Sim.Faults().Next(SimFaultScript::TFault::Silent);
    };
    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(WaitFor([this] { return Model.ConnectStage() == 1 && !Model.IsTxQueueEmpty(); }));
    EventHook = nullptr;
    Link.ClearTxQue();
    Sim.Faults().Recover();
    const std::size_t mark = Port->Writes().size();
    QElapsedTimer waited;
    waited.start();
    const auto identifying = [&] {
        const auto written = WrittenSince(mark);
        return std::any_of(written.begin(), written.end(),
            [](const Request& r) { return r.Context == 0 && r.Message == 0; });
    };
    ASSERT_TRUE(WaitFor(identifying)) << "stage " << Model.ConnectStage();
    // The margin covers a loaded machine's late timer.
    EXPECT_LT(waited.elapsed(), TSterownik::ConnectStageDeadline + 2000);
    EXPECT_TRUE(WaitFor([this] { return LiveDataFlow(); })) << "stage " << Model.ConnectStage();
}

TEST_F(ConnectOnSimPort, ReconnectRestoresWhatACalibrationHeldBack)
{
    CalibrateUntilConnectionTest();
    const std::size_t mark = Port->Writes().size();
    const int identifications = Count(ceIdentified);
    Model.StartConnectProcedure(false, true); // a final reply loss
    ASSERT_TRUE(WaitFor([&] { return Count(ceIdentified) > identifications && LiveDataFlow(); }));
    ExpectRestoredOnce(mark);
    const auto written = WrittenSince(mark);
    const auto identification = std::find_if(written.begin(), written.end(),
        [](const Request& r) { return r.Context == 0 && r.Message == 0; });
    const auto restore = std::find_if(written.begin(), written.end(),
        [](const Request& r) { return r.Context == 4 && r.Message == 11; });
    EXPECT_LT(restore - written.begin(), identification - written.begin()) << "the restore goes first";
}

TEST_F(ConnectOnSimPort, DisconnectRestoresWhatACalibrationHeldBack)
{
    CalibrateUntilConnectionTest();
    const std::size_t mark = Port->Writes().size();
    Model.Disconnect();
    ExpectRestoredOnce(mark);
    EXPECT_FALSE(Link.IsValid());
}

} // namespace
