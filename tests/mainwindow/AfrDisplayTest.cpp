// A lambda input read as an air-fuel ratio and the unit system: the stored
// choice and points, the line they give the live-value descriptors, the
// settings window under the user's clicks, and what every view of a value
// shows after a menu click, connected and over a recording.
#include "controller/TSterownik.h"
#include "controls/TForm1.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TMyComboBox.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "link/TMorvConnection.h"
#include "mainwindow/TAfrDisplay.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TReadingSlot.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "pages/TFrmUstawieniaAFR.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TSpeedButton.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

class AfrDisplay : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        FrmUstawieniaAFR = new TFrmUstawieniaAFR(nullptr);
        Gui->BindSideWindows();
        // The model's values stand for a controller on the line, as after a
        // connection: the views show them.
        Gui->LiveViews().Texts().SetValuesKnown(true);
    }
    void TearDown() override
    {
        GuiFixture::TearDown();
        delete FrmUstawieniaAFR;
        FrmUstawieniaAFR = nullptr;
    }
    static constexpr int VoltUnit = 5;
    const TParametrBiezacy& Lambda(int Input) { return Model().LiveValues[6 + Input]; }
    bool ShowsVolts(int Input)
    {
        return Lambda(Input).Scale == 0.005 && Lambda(Input).Offset == 0 && Lambda(Input).UnitIndex == VoltUnit;
    }
    void Load(const std::function<void(TOpcjeProgramuRejestr&)>& Store)
    {
        OpenKey()->DeleteKey(QStringLiteral("\\") + TFrmGui::OptionsKey);
        Store(*OpenKey());
        Gui->LoadWindowState();
    }
    static void Click(TButton* Button)
    {
        QTest::mouseClick(Button->Button(), Qt::LeftButton, {}, Button->Button()->rect().center());
    }

    // The window shown with its readings panel open, as the menu bar and
    // the views need.
    void ShowWindow()
    {
        Gui->resize(1100, 760);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        TReadingsPanel& readings = Gui->LiveViews().Readings();
        if (!readings.Shown())
            QTest::mouseClick(readings.Strip(), Qt::LeftButton);
        ASSERT_TRUE(readings.Shown());
    }
    TScope& MainScope() { return *Gui->LiveViews().Scopes().Main(); }
    TScope& CalibrationScope() { return *Gui->LiveViews().Scopes().Calibration(); }
    QString Unit(int Index) { return Model().UnitText(Index); }

    // A value as one view shows it: its name, and its value with the unit
    // after a space ("-" where the view holds no value).
    struct TShown {
        QString name, text;
    };
    TShown SidePanel(int Id)
    {
        const Vcl::Morvctrls::TKontrolkaPB* panel = Gui->LiveViews().Panels().Find(Id);
        return { panel->NamePanel()->Caption().trimmed(), panel->ValuePanel()->Caption().trimmed() };
    }
    TShown Readings(int Id)
    {
        for (const TReadingSlot* slot : Gui->LiveViews().Readings().ValueSlotList())
            if (!slot->isHidden() && TReadingsPanel::SlotValueId(slot->NamePanel(), 1) == Id)
                return { slot->NamePanel()->Caption().trimmed(),
                    (slot->ValuePanel()->Caption() + slot->UnitPanel()->Caption()).trimmed() };
        ADD_FAILURE() << "no slot of value " << Id;
        return {};
    }
    static TShown Legend(TScope& Scope, int Id)
    {
        const QStringList parts = Scope.LegendText(*Scope.FindChannel(Id)).split(QStringLiteral(" = "));
        return { parts.value(0), parts.value(1) };
    }
    // The number at the start of a text in the user's format.
    static double Number(const QString& Text)
    {
        return Text.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
};

TEST_F(AfrDisplay, TheMenuSwitchesTheInputInEveryViewAndStoresIt)
{
    ShowWindow();
    const QString volts = QStringLiteral("0.00 ") + Unit(VoltUnit);
    // With no line attached the inputs read 0 V: 7.35 on the default line.
    struct Case {
        const char* what;
        TMenuItem* item;
        bool airMass; // lambda 1 carries an air-mass meter
        QString name7, text7, name8, text8;
    };
    const Case cases[] = {
        { "lambda 2", Gui->menuAFRL2, false, "Лямбда 1", volts, "Лямбда 2 AFR", "7.35" },
        { "off", Gui->menuAFRWylacz, false, "Лямбда 1", volts, "Лямбда 2", volts },
        { "lambda 1", Gui->menuAFRL1, false, "Лямбда 1 AFR", "7.35", "Лямбда 2", volts },
        { "an air-mass meter on lambda 1", Gui->menuAFRL1, true, "MAF 1 AFR", "7.35", "Лямбда 2", volts },
        { "off again", Gui->menuAFRWylacz, false, "Лямбда 1", volts, "Лямбда 2", volts },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The engine kind and the input that carries the meter.
        Model().Settings[0] = c.airMass ? 2 : 0;
        Model().Settings[20] = 0;
        MenuClicks::Click(c.item);
        for (const auto& [id, name, text] : { std::tuple{ 7, c.name7, c.text7 }, std::tuple{ 8, c.name8, c.text8 } }) {
            EXPECT_EQ(SidePanel(id).name, name) << id;
            EXPECT_EQ(SidePanel(id).text, text) << id;
            // The charts name the value the same way, and its format carries
            // the unit the side panel shows.
            for (TScope* scope : { &MainScope(), &CalibrationScope() }) {
                const wykres& channel = *scope->FindChannel(id);
                EXPECT_EQ(Legend(*scope, id).name.endsWith(QStringLiteral(" AFR")), name.endsWith(" AFR")) << id;
                EXPECT_EQ(SysUtils::FormatFloat(channel.Format, Number(text)), text) << id;
            }
        }
    }
    MenuClicks::Click(Gui->menuAFRL2);
    Gui->SaveWindowState();
    EXPECT_EQ(OpenKey()->ReadIntegerDef("28", 0), 2);
    EXPECT_TRUE(OpenKey()->ReadBoolDef("29", false));
    EXPECT_TRUE(Gui->menuAFRL2->Checked());
    EXPECT_FALSE(Gui->menuAFRWylacz->Checked());
}

TEST_F(AfrDisplay, TheStoredChoiceAndPointsGiveTheLambdaInputsTheirLine)
{
    const double defaultScale = 3.008 * 0.005;
    const int defaultOffset = static_cast<int>(std::trunc(7.35 / defaultScale + 0.5));
    struct Case {
        const char* what;
        std::function<void(TOpcjeProgramuRejestr&)> store;
        int selected; // the input chosen
        int input;    // the input that reads as AFR, 0 none
        bool line;    // with the default line's scale and offset
        const char* formula;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "nothing stored", [](TOpcjeProgramuRejestr&) {}, 0, 0, false, "AFR = U [V] * 3.01 +7.35" },
        { "lambda 1", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 1), R.WriteBool("29", true); }, 1, 1, true,
            "AFR = U [V] * 3.01 +7.35" },
        { "lambda 2", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 2), R.WriteBool("29", true); }, 2, 2, true,
            "AFR = U [V] * 3.01 +7.35" },
        { "\"29\" off", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 2), R.WriteBool("29", false); }, 0, 0,
            false, "AFR = U [V] * 3.01 +7.35" },
        { "input 5", [](TOpcjeProgramuRejestr& R) { R.WriteInteger("28", 5), R.WriteBool("29", true); }, 0, 0, false,
            "AFR = U [V] * 3.01 +7.35" },
        { "equal voltages keep volts",
            [](TOpcjeProgramuRejestr& R) {
                R.WriteInteger("28", 1), R.WriteBool("29", true), R.WriteFloat("43", 2.5), R.WriteFloat("45", 2.5);
            },
            1, 0, false, "AFR = U [V] * 1.00 +0.00" },
        { "equal AFRs keep volts",
            [](TOpcjeProgramuRejestr& R) {
                R.WriteInteger("28", 1), R.WriteBool("29", true), R.WriteFloat("44", 14.7), R.WriteFloat("46", 14.7);
            },
            1, 0, false, "AFR = U [V] * 1.00 +0.00" },
        { "damaged points take their defaults",
            [nan](TOpcjeProgramuRejestr& R) {
                R.WriteInteger("28", 1), R.WriteBool("29", true), R.WriteFloat("43", nan), R.WriteFloat("45", 1e300),
                    R.WriteString("44", "x");
            },
            1, 1, false, "AFR = U [V] * 3.01 +7.35" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.store);
        for (int input : { 1, 2 }) {
            if (input != c.input) {
                EXPECT_TRUE(ShowsVolts(input)) << input;
                continue;
            }
            EXPECT_EQ(Lambda(input).UnitIndex, 0) << "no volt unit on an AFR";
            EXPECT_TRUE(Lambda(input).Unit.isEmpty());
            if (c.line) {
                EXPECT_NEAR(Lambda(input).Scale, defaultScale, 1e-12);
                EXPECT_EQ(Lambda(input).Offset, defaultOffset);
            }
        }
        EXPECT_EQ(FrmUstawieniaAFR->Label7->Caption(), QString::fromLatin1(c.formula));
        EXPECT_EQ(Gui->menuAFRL1->Checked(), c.selected == 1);
        EXPECT_EQ(Gui->menuAFRWylacz->Checked(), c.selected == 0);
    }
    // Points beyond the window's ranges come in within them.
    EXPECT_DOUBLE_EQ(Gui->Afr().GetAfrPoints().U2, 5.0);
}

TEST_F(AfrDisplay, TheWindowAppliesAtOnceAndCancelTakesItBack)
{
    ShowWindow();
    MenuClicks::Click(Gui->menuAFRL1);
    const double storedScale = Lambda(1).Scale;
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([&](TForm&) {
        // A step up on the first AFR shows at once.
        QTest::keyClick(FrmUstawieniaAFR->Spinner3->Edit()->LineEdit(), Qt::Key_Up);
        EXPECT_NE(Lambda(1).Scale, storedScale);
        // Defaults change only the spinners.
        Click(FrmUstawieniaAFR->btnDomyslne);
        EXPECT_DOUBLE_EQ(static_cast<double>(FrmUstawieniaAFR->Spinner3->Value()), 7.35);
        EXPECT_DOUBLE_EQ(Lambda(1).Scale, storedScale);
        QTest::keyClick(FrmUstawieniaAFR->Spinner2->Edit()->LineEdit(), Qt::Key_Down);
        // The calculator's AFR follows its voltage on the edited line.
        QTest::keyClick(FrmUstawieniaAFR->Spinner5->Edit()->LineEdit(), Qt::Key_Up);
        const double volts = static_cast<double>(FrmUstawieniaAFR->Spinner5->Value());
        const double slope = (22.39 - 7.35) / 4.99;
        EXPECT_NEAR(static_cast<double>(FrmUstawieniaAFR->Spinner6->Value()), volts * slope + 7.35, 1e-9);
        return mrCancel;
    });
    MenuClicks::Click(Gui->menuUstawieniaAVR);
    ASSERT_EQ(dialogs.Forms().size(), 1u);
    EXPECT_DOUBLE_EQ(Lambda(1).Scale, storedScale);
    EXPECT_DOUBLE_EQ(Gui->Afr().GetAfrPoints().U2, 5.0);

    // OK stores the edit.
    dialogs.AnswerForm([&](TForm&) {
        QTest::keyClick(FrmUstawieniaAFR->Spinner2->Edit()->LineEdit(), Qt::Key_Down);
        Click(FrmUstawieniaAFR->btnZapisz);
        return FrmUstawieniaAFR->ModalResult();
    });
    MenuClicks::Click(Gui->menuUstawieniaAVR);
    EXPECT_DOUBLE_EQ(Gui->Afr().GetAfrPoints().U2, 4.99);
    Gui->SaveWindowState();
    EXPECT_DOUBLE_EQ(OpenKey()->ReadFloatDef("45", 0), 4.99);
}

TEST_F(AfrDisplay, UsUnitsAreCheckedAndKept)
{
    ShowWindow();
    MenuClicks::Click(Gui->menuJednostkiUSA);
    EXPECT_TRUE(Gui->menuJednostkiUSA->Checked());
    EXPECT_FALSE(Gui->menuJednostkiSTD->Checked());
    Gui->SaveWindowState();
    EXPECT_EQ(OpenKey()->ReadIntegerDef("42", 0), 2);
    MenuClicks::Click(Gui->menuJednostkiSTD);
    EXPECT_TRUE(Gui->menuJednostkiSTD->Checked());
}

// A recording opened from a file: the side panel reads the record under
// the cursor, and an AFR switch reads it again in the new unit.
TEST_F(AfrDisplay, TheCursorReadsARecordedLambdaInTheChosenUnit)
{
    ShowWindow();
    Gui->ActivatePage(Gui->tbsOscyloskop);
    const wykres& lambda = *MainScope().FindChannel(7);
    std::array<std::uint8_t, 3 * 128> bytes{};
    for (int n = 0; n < 3; ++n) {
        std::uint8_t* record = bytes.data() + 128 * n;
        record[7] = 10;
        record[18] = 16;
        // 0.61 V.
        record[lambda.Offset] = 122;
    }
    Model().Archives().RecordingLoaded = true;
    MainScope().LoadRecords(bytes.data(), bytes.size(), 100, 128);
    Gui->ScopePage().SetPauseState(true);
    QTest::mouseMove(&MainScope(), QPoint(MainScope().Width() - 145, MainScope().Height() / 2));
    ASSERT_EQ(SidePanel(7).text, QStringLiteral("0.61 ") + Unit(VoltUnit));

    // 122 counts on the default line: (122 + 489) × 0.01504.
    const struct {
        TMenuItem* item;
        QString name, text;
    } steps[] = {
        { Gui->menuAFRL1, "Лямбда 1 AFR", "9.19" },
        { Gui->menuAFRWylacz, "Лямбда 1", "0.61 " + Unit(VoltUnit) },
        { Gui->menuAFRL1, "Лямбда 1 AFR", "9.19" },
    };
    for (const auto& step : steps) {
        MenuClicks::Click(step.item);
        EXPECT_EQ(SidePanel(7).name, step.name);
        EXPECT_EQ(SidePanel(7).text, step.text);
        EXPECT_EQ(Legend(MainScope(), 7).text, step.text);
        // The cursor moved on reads the same.
        QTest::mouseMove(&MainScope(), QPoint(MainScope().Width() - 150, MainScope().Height() / 2));
        EXPECT_EQ(SidePanel(7).text, step.text);
    }
}

// The window connected to the simulated engine: each live frame reaches
// every view.
class LiveViewsOnSim : public AfrDisplay {
protected:
    void Connect()
    {
        Sim.SetEngine(&Engine);
        Gui->MorvConnection1->SetCommPort(new SimCommPort(Gui->MorvConnection1, &Sim));
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().ConnectStage() >= 10 && Model().Identified(); }, 60000));
        ShowWindow();
        NextFrames();
    }
    // Two more live frames have reached the views.
    void NextFrames()
    {
        const std::uint32_t before = MainScope().RecordCount();
        ASSERT_TRUE(QTest::qWaitFor([&] { return MainScope().RecordCount() >= before + 2; }, 60000));
    }

    SimController Sim;
    SimEngine Engine;
};

TEST_F(LiveViewsOnSim, EveryViewReadsTheLambdaAsAfrAndBackInVolts)
{
    Engine.State.Lambda1 = 0.61;
    Connect();
    // The dial of lambda 1, opened by a double click on its name.
    QTest::mouseDClick(Gui->LiveViews().Panels().Find(7)->NamePanel(), Qt::LeftButton);
    auto* dial = qobject_cast<TForm1*>(Gui->LiveViews().Gauges().Find(7));
    ASSERT_NE(dial, nullptr);
    ASSERT_TRUE(dial->isVisible());

    const QString volts = Unit(VoltUnit);
    const struct {
        const char* what;
        TMenuItem* item;
        bool afr;
        double value;
    } steps[] = {
        { "AFR", Gui->menuAFRL1, true, 9.19 },
        { "off", Gui->menuAFRWylacz, false, 0.61 },
        { "AFR again", Gui->menuAFRL1, true, 9.19 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        MenuClicks::Click(step.item);
        NextFrames();
        const TShown views[] = { SidePanel(7), Readings(7), Legend(MainScope(), 7), Legend(CalibrationScope(), 7) };
        const QString unit = step.afr ? QString() : QLatin1Char(' ') + volts;
        for (const TShown& view : views) {
            EXPECT_EQ(view.name.endsWith(QStringLiteral(" AFR")), step.afr) << view.name.toStdString();
            EXPECT_EQ(view.name.startsWith(QStringLiteral("Лямбда 1")), true) << view.name.toStdString();
            EXPECT_TRUE(view.text.endsWith(unit) && view.text.count(QLatin1Char(' ')) == (step.afr ? 0 : 1))
                << view.name.toStdString() << ": " << view.text.toStdString();
            EXPECT_NEAR(Number(view.text), step.value, 0.006) << view.name.toStdString();
        }
        EXPECT_EQ(dial->Gauge()->DialText.contains(QStringLiteral("AFR")), step.afr);
        EXPECT_EQ(dial->Gauge()->DialText.contains(volts), !step.afr);
        EXPECT_NEAR(dial->Gauge()->Value(), step.value, 0.006);
    }
    dial->Close();
}

// Pressures and temperatures in both unit systems: live in the side panel,
// the readings panel and the chart; paused, the cursor's record in the side
// panel and the chart, also after a switch while paused.
TEST_F(LiveViewsOnSim, PressuresAndTemperaturesReadInTheChosenUnitsLiveAndPaused)
{
    constexpr int Bar = 2, Psi = 27, Celsius = 4, Fahrenheit = 26;
    const struct {
        int id;
        double metric, us;                   // the engine's value in bar or °C, and in psi or °F
        double metricTolerance, usTolerance; // a recorded count either way
        int metricUnit, usUnit;
    } quantities[] = {
        { 3, 0.35, 5.08, 0.011, 0.16, Bar, Psi },
        { 4, 1.10, 15.95, 0.011, 0.16, Bar, Psi },
        { 5, 70, 158, 1, 2, Celsius, Fahrenheit },
        { 6, 35, 95, 1, 2, Celsius, Fahrenheit },
    };
    const auto expectShown = [&](const std::vector<TShown>& Views, const auto& Quantity, bool Us) {
        const QString unit = QLatin1Char(' ') + Unit(Us ? Quantity.usUnit : Quantity.metricUnit);
        for (const TShown& view : Views) {
            const std::string where = view.name.toStdString() + ": " + view.text.toStdString();
            EXPECT_TRUE(view.text.endsWith(unit)) << where;
            EXPECT_NEAR(Number(view.text), Us ? Quantity.us : Quantity.metric,
                Us ? Quantity.usTolerance : Quantity.metricTolerance)
                << where;
            // One value: every view writes the side panel's text.
            EXPECT_EQ(view.text, Views.front().text) << where;
        }
    };
    Connect();
    for (const bool us : { true, false }) {
        SCOPED_TRACE(us ? "US, live" : "standard, live");
        MenuClicks::Click(us ? Gui->menuJednostkiUSA : Gui->menuJednostkiSTD);
        NextFrames();
        for (const auto& quantity : quantities)
            expectShown({ SidePanel(quantity.id), Readings(quantity.id), Legend(MainScope(), quantity.id) }, quantity,
                us);
    }

    Gui->ActivatePage(Gui->tbsOscyloskop);
    MenuClicks::Click(Gui->menuJednostkiUSA);
    QTest::mouseClick(Gui->ScopePage().Toolbar().spdbtnScopePause->Button(), Qt::LeftButton);
    ASSERT_TRUE(MainScope().Browsing());
    QTest::mouseMove(&MainScope(), QPoint(MainScope().Width() - 145, MainScope().Height() / 2));
    ASSERT_LT(static_cast<std::uint32_t>(MainScope().Position()), MainScope().RecordCount());
    // The engine warms up and the pressures rise: the live values move on
    // while the cursor's record stays.
    Engine.State.ReducerTemperature = 90;
    Engine.State.GasTemperature = 50;
    Engine.State.GasPressure = 1.5;
    Engine.State.ManifoldPressure = 0.6;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LiveValues[5].ScaledValue() > 80; }, 60000));
    for (const bool us : { true, false, true }) {
        SCOPED_TRACE(us ? "US, paused" : "standard, paused");
        MenuClicks::Click(us ? Gui->menuJednostkiUSA : Gui->menuJednostkiSTD);
        for (const auto& quantity : quantities)
            expectShown({ SidePanel(quantity.id), Legend(MainScope(), quantity.id) }, quantity, us);
    }
}

} // namespace
