// The engine the controller detects, shown on the wizard's pages from the
// simulated car's idling engine through the model: the engine-speed page's
// pulses and expected speed, the engine-settings page's rows marked where a
// detection differs from its setting, and the engine-speed signal's loss and
// return in the operating log.
#include "controller/TSterownik.h"
#include "controls/TMyButton.h"
#include "controls/TMyPanel.h"
#include "mainwindow/TWizardDetectedValues.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/wizard/TCreatorPageEngineConfig.h"
#include "pages/wizard/TCreatorPageEngineRPM.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"
#include "tests/support/car/SimCar.h"

#include <QPushButton>

#include <algorithm>

namespace {

class WizardDetectedValuesOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Line.WithController([&](SimController& Sim) {
            SimCar::Install(Sim);
            Sim.SetEngine(&Engine);
        });
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
        QCoreApplication::processEvents();
    }
    // The wizard's next button, clicked as a user does.
    void Next()
    {
        QWidget* button = Gui->WizardView().Next();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    void SetEngine(const std::function<void(SimEngine::TState&)>& Change)
    {
        Line.WithController([&](SimController&) { Change(Engine.State); });
    }
    int Logged(int Type) const
    {
        const auto& log = Gui->Controller()->OperatingLog;
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& e) { return e.Type == Type; }));
    }
    SimEngine Engine;
};

TEST_F(WizardDetectedValuesOnPty, TheEngineSpeedPageExpectsIdleSpeedAndLogsTheSignal)
{
    for (int page = 0; page < 3; ++page)
        Next();
    const TCreatorPageEngineRPM& page = *Gui->WizardPages().EngineRPM;
    ASSERT_TRUE(page.isVisible()) << "wizard page " << Gui->Wizard().Page();
    // Idling at 800 rpm with the pulses the setting expects: the row agrees.
    ASSERT_TRUE(WaitFor([&] { return page.MyPanel6->Caption() == QStringLiteral("800"); }))
        << page.MyPanel6->Caption().toStdString();
    EXPECT_EQ(page.MyPanel2->Caption(), QString::number(Gui->Controller()->Settings[2]));
    EXPECT_EQ(page.MyPanel7->Caption(), QStringLiteral("800"));
    EXPECT_EQ(page.GridPanel4->Color(), page.GridPanel4->Parent()->Color());
    EXPECT_EQ(Logged(TWizardDetectedValues::SignalBack), 1);

    // The signal goes: logged once however long it stays away, and the
    // expected speed falls back to 800.
    SetEngine([](SimEngine::TState& State) { State.Speed = 0; });
    ASSERT_TRUE(WaitFor([&] { return Logged(TWizardDetectedValues::SignalLost) == 1; }));
    // A dozen live frames without the signal.
    ASSERT_TRUE(RequestsPass(12));
    EXPECT_EQ(Logged(TWizardDetectedValues::SignalLost), 1);
    EXPECT_EQ(page.MyPanel7->Caption(), QStringLiteral("800"));
    SetEngine([](SimEngine::TState& State) { State.Speed = 800; });
    ASSERT_TRUE(WaitFor([&] { return Logged(TWizardDetectedValues::SignalBack) == 2; }));
}

TEST_F(WizardDetectedValuesOnPty, ASilentControllerLeavesTheEngineSpeedPageWithoutAReading)
{
    for (int page = 0; page < 3; ++page)
        Next();
    const TCreatorPageEngineRPM& page = *Gui->WizardPages().EngineRPM;
    ASSERT_TRUE(page.isVisible()) << "wizard page " << Gui->Wizard().Page();
    ASSERT_TRUE(WaitFor([&] { return page.MyPanel6->Caption() == QStringLiteral("800"); }));
    ASSERT_NE(page.MyPanel2->Caption(), QStringLiteral("-"));

    const QString connected = Gui->pnlStanPolaczenia->Caption();
    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Gui->pnlStanPolaczenia->Caption() != connected; }));
    for (const Vcl::Morvctrls::TMyPanel* value : { page.MyPanel2, page.MyPanel6, page.MyPanel7 })
        EXPECT_EQ(value->Caption(), QStringLiteral("-")) << value->Name().toStdString();
    EXPECT_EQ(page.GridPanel4->Color(), TWizardDetectedValues::NotDetected);
}

TEST_F(WizardDetectedValuesOnPty, TheEngineSettingsPageMarksWhatDiffersFromItsSetting)
{
    for (int page = 0; page < 4; ++page)
        Next();
    const TCreatorPageEngineConfig& page = *Gui->WizardPages().EngineConfig;
    ASSERT_TRUE(page.isVisible());
    ASSERT_TRUE(WaitFor([&] { return page.MyPanel4->Caption() == QString::number(SimCar::Cylinders); }))
        << page.MyPanel4->Caption().toStdString();
    const TColor parent = page.GridPanel4->Parent()->Color();
    EXPECT_EQ(page.GridPanel4->Color(), parent) << "four cylinders detected, set and read";

    // Each row against its setting: light red where they differ, the system
    // colour where nothing was detected.
    const TSterownik& model = *Gui->Controller();
    const TWizardDetectedValues::TDetected detected = TWizardDetectedValues::From(model.Engine);
    const auto expected = [&](bool Known, int Setting, int Value) {
        return !Known ? TWizardDetectedValues::NotDetected : Setting != Value ? TWizardDetectedValues::Differs : parent;
    };
    EXPECT_EQ(page.GridPanel6->Color(),
        expected(detected.InjectionMode < TWizardDetectedValues::ModeUnknown, model.Settings[4],
            detected.InjectionMode));
    EXPECT_EQ(page.GridPanel2->Color(),
        expected(detected.InjectorDrive < TWizardDetectedValues::DriveUnknown, model.Settings[5],
            detected.InjectorDrive));
}

TEST_F(WizardDetectedValuesOnPty, AutoTakesTheDetectedCylindersIntoTheController)
{
    for (int page = 0; page < 4; ++page)
        Next();
    const TCreatorPageEngineConfig& page = *Gui->WizardPages().EngineConfig;
    SetEngine([](SimEngine::TState& State) { State.Cylinders = 6; });
    ASSERT_TRUE(WaitFor([&] { return page.MyPanel4->Caption() == QStringLiteral("6"); }))
        << page.MyPanel4->Caption().toStdString();
    EXPECT_EQ(page.GridPanel4->Color(), TWizardDetectedValues::Differs);
    QTest::mouseClick(page.Button2->Button(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        int written = 0;
        Line.WithController([&](SimController&) { written = Engine.Setting(1); });
        return written == 6;
    }));
    // Read back, the setting agrees with the detection and the mark goes.
    ASSERT_TRUE(WaitFor([&] { return page.GridPanel4->Color() != TWizardDetectedValues::Differs; }));
    EXPECT_EQ(Gui->Controller()->Settings[1], 6);
}

// The model's detector decides nothing with -1, which the views read as
// "not determined", and its divisor proposal is the pulse count.
TEST(WizardDetectedValues, TheDetectorsUndecidedValuesAreNotDetermined)
{
    TEngineDetector engine;
    engine.SmoothedSpeed = 812.5;
    engine.DetectedRpmDivisor = 2;
    engine.DetectedCylinders = 4;
    struct Case {
        int type, logic, mode, drive;
    } cases[] = { { -1, -1, 3, 2 }, { 0, 0, 0, 0 }, { 2, 1, 2, 1 }, { 7, 5, 3, 2 } };
    for (const Case& c : cases) {
        engine.DetectedInjectionType = c.type;
        engine.DetectedInjectorLogic = c.logic;
        const TWizardDetectedValues::TDetected detected = TWizardDetectedValues::From(engine);
        EXPECT_EQ(detected.InjectionMode, c.mode) << c.type;
        EXPECT_EQ(detected.InjectorDrive, c.drive) << c.logic;
        EXPECT_EQ(detected.Pulses, 2);
        EXPECT_EQ(detected.Cylinders, 4);
        EXPECT_DOUBLE_EQ(detected.SpeedSignal, 812.5);
    }
}

} // namespace
