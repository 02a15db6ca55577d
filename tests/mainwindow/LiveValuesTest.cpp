// The live values as the main window shows them: names and values, the side
// panel's indicator panels and injection-time block, the gauge windows and
// what is kept of them, the absolute pressure and the chart colours.
#include "controls/TForm1.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TWykres3D.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TInjectionBlockLayout.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TMapChart.h"
#include "pages/LiveValueFont.h"
#include "pages/TFrmParametrBiezacy.h"
#include "platform/registry/TRegistryHive.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/mainwindow/SidePanelRows.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

namespace {

using Vcl::Morvctrls::TKontrolkaPB;

// Each test starts from a main window whose values count as known. The helpers reach the texts and
// gauges through that window's live views, so a test works on the very objects the window shows.
// SetRaw changes the model alone: the texts read it on the next call, while open views are brought
// up to date with RefreshLiveValues.
class LiveValues : public GuiFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Texts() goes through Gui.
        GuiFixture::SetUp();
        // The model's values stand for a controller on the line, as after a
        // connection: the views show them.
        Texts().SetValuesKnown(true);
    }
    TLiveValueTexts& Texts() { return Gui->LiveViews().Texts(); }
    TGaugeWindows& Gauges() { return Gui->LiveViews().Gauges(); }
    // The raw value of a live value, as a live frame leaves it.
    void SetRaw(int Id, int Raw) { Model().LiveValues[Id].Raw = Raw; }
    // Reads the value names straight from the store's hive, so it still works once the window is
    // destroyed. A missing GaugeData key gives an empty list, the same as a key without values.
    QStringList SavedGauges()
    {
        QStringList names;
        if (const auto* key = Store.Hive().Key(TFrmGui::OptionsKey + QStringLiteral("\\GaugeData")))
            for (const auto& [folded, value] : key->Values)
                names << value.Name;
        return names;
    }
};

TEST_F(LiveValues, NamesFollowTheSettingsThePressureModeAndTheVariantsOfTheirGroup)
{
    struct Case {
        int id, variant, address0, address20;
        bool absolute;
        QString name;
    };
    // Setting 20 decides which of values 7 and 8 carries the MAF name: with 2 it is value 7, and
    // value 8 stays "Лямбда 2"; with 3 value 8 becomes "MAF 2". The variant picks another wording
    // for the same id, as value 4 shows with 0 and 1.
    const Case cases[] = {
        { 7, 0, 2, 2, false, QStringLiteral("MAF 1") },
        { 8, 0, 2, 3, false, QStringLiteral("MAF 2") },
        { 7, 0, 2, 4, false, QStringLiteral("Лямбда 1") },
        { 8, 0, 2, 2, false, QStringLiteral("Лямбда 2") },
        { 4, 0, 0, 0, true, QStringLiteral("Давление газа ABS") },
        { 4, 1, 0, 0, false, QStringLiteral("Давл. газа") },
        { 13, 2, 0, 0, false, QStringLiteral("Бенз. 1") },
        { 1, 5, 0, 0, false, QStringLiteral("Обороты") },
    };
    for (const Case& c : cases) {
        Model().Settings[0] = static_cast<std::uint8_t>(c.address0);
        Model().Settings[20] = static_cast<std::uint8_t>(c.address20);
        // Set anew for each case, since the texts keep the mode and the ABS case would otherwise
        // colour the ones after it.
        Texts().SetAbsolutePressure(c.absolute);
        EXPECT_EQ(Texts().Name(c.id, c.variant), c.name) << c.id << " " << c.variant;
    }
}

TEST_F(LiveValues, ValuesAreConvertedForTheDisplayAndAValueWithoutDescriptorShowsADash)
{
    // Value 3 is what the absolute mode adds to value 4: 110 reads 1.10 alone, and 1.10 + 0.35 =
    // 1.45 once the mode is on.
    SetRaw(3, 35);
    SetRaw(4, 110);
    EXPECT_NEAR(Texts().DisplayValue(4), 1.10, 1e-9);
    Texts().SetAbsolutePressure(true);
    EXPECT_NEAR(Texts().DisplayValue(4), 1.45, 1e-9);
    TParametrBiezacy& temperature = Model().LiveValues[5];
    // Cancels the descriptor's own offset, so raw plus offset is 100 whatever that offset is.
    temperature.Raw = 100 - temperature.Offset;
    const double celsius = Texts().DisplayValue(5);
    // Unit 26 turns the same reading into Fahrenheit, which is why the Celsius figure is taken
    // before the switch.
    temperature.UnitIndex = 26;
    EXPECT_NEAR(Texts().DisplayValue(5), celsius * 1.8 + 32, 1e-9);
    // The absolute mode is still on here, so unit 27 converts 1.45 and not 1.10, giving about
    // 21.03.
    Model().LiveValues[4].UnitIndex = 27;
    EXPECT_NEAR(Texts().DisplayValue(4), 1.45 * 14.503773779685869, 1e-9);
    // An id with nothing to describe it must not fail: the text falls back to a dash and the
    // number to zero.
    EXPECT_EQ(Texts().Format(34 + 10, true), QStringLiteral("-"));
    EXPECT_EQ(Texts().DisplayValue(200), 0.0);
}

TEST_F(LiveValues, InjectionTimeDialsGrowTheirScaleAndASettingsReadResetsIt)
{
    TForm* dial = Gauges().Create(14, true);
    auto& gauge = *static_cast<TForm1*>(dial)->Gauge();
    EXPECT_EQ(gauge.MaximumValue, 10.0);
    // The scale climbs in steps as values outgrow it: 120 lifts the maximum from 10 to 20, 250
    // lifts it to 50, and 600 leaves it at 50. The cases build on one another, so their order
    // matters.
    for (const auto& [raw, maximum] : { std::pair{ 120, 20.0 }, { 250, 50.0 }, { 600, 50.0 } }) {
        SetRaw(14, raw);
        Gui->RefreshLiveValues();
        EXPECT_EQ(gauge.MaximumValue, maximum) << raw;
    }
    Raise(ceSettingsRead);
    // A small value, so that the refresh has no reason to grow the scale again and the 10 seen
    // below comes from the reset.
    SetRaw(14, 50);
    Gui->RefreshLiveValues();
    EXPECT_EQ(gauge.MaximumValue, 10.0);
}

TEST_F(LiveValues, TheEngineSpeedDialShowsThousands)
{
    // Set before the dial is made, so the new dial has the value without a refresh. It shows 2.5
    // beside "x1000", which reads as 2500.
    SetRaw(1, 250);
    auto* dial = static_cast<TForm1*>(Gauges().Create(1, true));
    EXPECT_NEAR(dial->GetGaugeValue(), 2.5, 1e-9);
    EXPECT_TRUE(dial->Gauge()->DialText.contains(QStringLiteral("x1000 ") + Texts().UnitText(1)))
        << dial->Gauge()->DialText.toStdString();
}

TEST_F(LiveValues, GaugeWindowsAreSavedInActivationOrderWithTheirVisibleMark)
{
    Gui->show();
    TForm* a = Gauges().Create(1, true);
    TForm* b = Gauges().Create(2, true);
    TForm* c = Gauges().Create(3, true);
    for (TForm* window : { a, b, c })
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    a->activateWindow();
    // Activation is reported by the window system some time after the request, so the order is
    // polled for. The activated window moves to the back of the list: a, b, c becomes b, c, a.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gauges().Windows().back() == a; }, 30000));
    EXPECT_EQ(Gauges().Windows(), (std::vector<TForm*>{ b, c, a }));
    // Closing takes away the visible mark but neither removes the window from the list nor moves
    // it, which is why three gauges are saved below and not two.
    b->close();
    EXPECT_EQ(Gauges().Windows(), (std::vector<TForm*>{ b, c, a }));
    EXPECT_FALSE(Gauges().Marked(b));
    // Destroys the window before the store is read, so that what it writes on its way out is
    // included.
    Gui.reset();
    QStringList saved = SavedGauges();
    EXPECT_EQ(saved, (QStringList{ QStringLiteral("G000"), QStringLiteral("G001"), QStringLiteral("G002") }));
}

TEST_F(LiveValues, GaugesHiddenByADisconnectionComeBackAfterTheNextSettingsRead)
{
    TForm* dial = Gauges().Create(2, true);
    ASSERT_TRUE(dial->isVisible());
    // Unlike a close by the user, disabling hides the dial and keeps its mark. The mark is what
    // lets the settings read show it again.
    Gauges().SetEnabled(false);
    EXPECT_FALSE(dial->isVisible());
    EXPECT_TRUE(Gauges().Marked(dial));
    Raise(ceSettingsRead);
    EXPECT_TRUE(dial->isVisible());

    // A PID window whose id lies beyond the shown set never comes back.
    TForm* pid = Gauges().Create(400, true);
    Gauges().SetEnabled(true);
    EXPECT_FALSE(pid->isVisible());
    // Turns on every bit the set has. The dial staying hidden even now shows that its id is out of
    // range, and not merely switched off.
    Gauges().ShownPids.set();
    Gauges().SetEnabled(true);
    EXPECT_FALSE(pid->isVisible());
}

TEST_F(LiveValues, WithoutRememberingGaugesTheSavedOnesAreDeleted)
{
    Gauges().Create(5, true);
    // Saves the gauge first, so that there is something to delete.
    Gui->SaveAllOptions();
    auto store = OpenKey();
    store->WriteBool(QStringLiteral("1006"), false);
    // Lets go of the key before the window reads its options again.
    store.reset();
    Gui->LoadCurrentProgramOptions();
    // The saved gauges are looked for only after the window has gone, so its closing save cannot
    // bring them back unnoticed.
    Gui.reset();
    EXPECT_TRUE(SavedGauges().isEmpty());
}

TEST(LiveValueFont, HeightFromThePanelNeverBelow14AndOnlySmallerWithoutForce)
{
    TPanel panel(nullptr);
    panel.SetBevelOuter(bvNone);
    struct Case {
        int height;
        bool force;
        int before, after;
    };
    // A 20 high panel gives 15; a 10 high one would give less than 14 and is held there. Without
    // force the 40 high panel keeps 11, because any fitted height is at least 14 and so would
    // enlarge the font.
    const Case cases[] = { { 20, true, 11, 15 }, { 10, true, 11, 14 }, { 40, false, 11, 11 } };
    for (const Case& c : cases) {
        panel.SetBounds(0, 0, 400, c.height);
        panel.Font()->SetHeight(c.before);
        FitLiveValueFont(&panel, QString(), c.force);
        EXPECT_EQ(panel.Font()->Height(), c.after) << c.height;
    }
    // Here the height leaves plenty of room and the width is the limit: eight digits have to fit
    // into 60 pixels.
    panel.SetBounds(0, 0, 60, 200);
    EXPECT_LE(FitLiveValueFont(&panel, QStringLiteral("12345678"), true), 60);
}

TEST_F(LiveValues, TheInjectionBlockShowsAllOneOrNoCylinderAndItsButtonsStop)
{
    // Four injector outputs make four rows, so the full block is 22 + 4 * 19 = 98 high before the
    // window is shown.
    Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
    // The block holds its heading and one injection-time row per cylinder.
    constexpr int Heading = 22, Row = 19;
    TInjectionBlockLayout& block = Gui->LiveViews().InjectionBlock();
    block.Layout(0);
    EXPECT_EQ(Gui->pnlCzasWtrysku->Height(), Heading + 4 * Row);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // Shown, the rows take the height the side panel's size gives them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    // Taken once the layout has settled. The steps below reuse it, so they also check that a row
    // keeps its height when the number of rows changes.
    const int fitted = Gui->GasInjectors().InjectionTimePanels().front()->Height();
    // Mode 0 shows all cylinders, 1 a single one and 2 none. Each step starts from the mode the
    // last one left; the repeated clicks at either end check that the buttons stop there and do
    // not wrap round.
    const struct {
        TButton* button;
        int mode, rows;
    } steps[] = { { Gui->btnSchowajWtr, 1, 1 }, { Gui->btnSchowajWtr, 2, 0 }, { Gui->btnSchowajWtr, 2, 0 },
        { Gui->btnPokazWtr, 1, 1 }, { Gui->btnPokazWtr, 0, 4 }, { Gui->btnPokazWtr, 0, 4 } };
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    // Saving an image does not create its folder.
    QDir().mkpath(folder);
    for (const auto& step : steps) {
        QTest::mouseClick(step.button->Button(), Qt::LeftButton);
        EXPECT_EQ(block.Mode(), step.mode);
        EXPECT_EQ(Gui->pnlCzasWtrysku->Height(), Heading + step.rows * fitted);
        // For people to look at.
        QCoreApplication::processEvents();
        // The file is named after the mode, so a later step with the same mode overwrites the
        // earlier picture and three files remain.
        EXPECT_TRUE(
            Gui->pnlBoczny->grab().toImage().save(folder + QStringLiteral("/side-panel-mode-%1.png").arg(step.mode)));
    }
    Gui->SaveAllOptions();
    // The default of -1 keeps a missing value from passing as mode 0.
    EXPECT_EQ(OpenKey()->ReadIntegerDef(QStringLiteral("40"), -1), 0);
}

TEST_F(LiveValues, EveryNameAndValueShowsWholeInTheNarrowestSidePanel)
{
    // The window's first size leaves the side panel 244 pixels.
    Gui->resize(864, 600);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // The absolute mode lengthens the pressure name by its " ABS" suffix, which makes the fit
    // harder.
    Texts().SetAbsolutePressure(true);
    using SidePanelRows::TextFits;
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        Gui->LanguageModule()->LoadLanguage(language);
        Gui->LanguageModule()->TranslateForm(Gui.get());
        // New texts need a new layout, and measuring before it has finished would judge the old
        // one.
        Gui->RequestLayout();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        ASSERT_EQ(Gui->pnlBoczny->Width(), 244);
        int shown = 0;
        for (const TKontrolkaPB* panel : Gui->LiveViews().Panels().Panels()) {
            if (!panel->isVisible() || TLiveValueTexts::IsInjectionTime(static_cast<int>(panel->Tag())))
                continue;
            ++shown;
            EXPECT_TRUE(TextFits(*panel->NamePanel()))
                << language << ": " << panel->NamePanel()->Caption().toStdString();
            EXPECT_TRUE(TextFits(*panel->ValuePanel()))
                << language << ": " << panel->ValuePanel()->Caption().toStdString();
        }
        // Guards the loop itself: with panels hidden or skipped by mistake, the fit checks would
        // pass without testing anything.
        EXPECT_EQ(shown, 12);
        // For people to look at.
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(
            Gui->pnlBoczny->grab().toImage().save(folder + QStringLiteral("/side-panel-narrow-%1.png").arg(language)));
    }
}

TEST_F(LiveValues, SidePanelRowsShareTheBoxAndAreAtLeast24High)
{
    TLiveValuePanels& panels = Gui->LiveViews().Panels();
    ASSERT_EQ(panels.Panels().size(), 28u) << "the twelve values and each cylinder's two times";
    for (auto& value : Model().LiveValues)
        value.Visible = false;
    // With no value visible there is no count to divide the box by, and the row height is the
    // minimum. Ten visible values share it as 600 / 10 = 60.
    EXPECT_EQ(panels.RowHeight(600), 24);
    for (int id = 1; id <= 10; ++id)
        Model().LiveValues[id].Visible = true;
    EXPECT_EQ(panels.RowHeight(600), 60);
    SetRaw(1, 250);
    Gui->RefreshLiveValues();
    EXPECT_EQ(panels.Find(1)->ValuePanel()->Caption().trimmed(), Texts().Format(1, true).trimmed());
    // The comparison above would also hold if both texts were a dash; the leading digit rules that
    // out.
    EXPECT_TRUE(panels.Find(1)->ValuePanel()->Caption().startsWith(QStringLiteral("2")));
}

TEST_F(LiveValues, F4InAFocusedDialSwitchesTheAbsolutePressure)
{
    Gui->show();
    TForm* dial = Gauges().Create(4, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dial));
    // The key has to reach the dial and not the main window, as the switch must work from there
    // too.
    dial->activateWindow();
    QTest::keyClick(dial, Qt::Key_F4);
    EXPECT_TRUE(Texts().AbsolutePressure());
    // The caption must follow the mode at once, without a refresh from the test.
    EXPECT_EQ(dial->Caption(), Texts().Name(4, 0));
    EXPECT_TRUE(dial->Caption().endsWith(QStringLiteral(" ABS")));
}

TEST_F(LiveValues, AChartColourIsKeptAndACancelledDialogChangesNothing)
{
    ScriptedDialogs dialogs;
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    TMenuItem* petrol = nullptr;
    for (int i = 0; i < Gui->menuKolorystyka->Count(); ++i)
        if (Gui->menuKolorystyka->Items(i)->Name() == QStringLiteral("menuWykresBenzyna"))
            petrol = Gui->menuKolorystyka->Items(i);
    ASSERT_NE(petrol, nullptr);
    // No answer has been scripted yet, so this dialog counts as cancelled and the colour stays as
    // it was.
    MenuClicks::Click(petrol);
    EXPECT_EQ(Gui->WindowState().PetrolColour, 0x0000FF);
    dialogs.AnswerColour(0x123456);
    MenuClicks::Click(petrol);
    // Both dialogs opened with the old colour, which shows again that the cancelled one left no
    // trace.
    EXPECT_EQ(dialogs.ColourRequests(), (std::vector<std::uint32_t>{ 0x0000FF, 0x0000FF }));
    // Moves the injection-time block from mode 0 to 1, to be looked for in the next run.
    QTest::mouseClick(Gui->btnSchowajWtr->Button(), Qt::LeftButton);
    Gui->SaveAllOptions();
    EXPECT_EQ(OpenKey()->ReadIntegerDef(QStringLiteral("20"), -1), 0x123456);

    // The next run's chart and injection-time block take what this run kept.
    Gui.reset();
    // The old window is destroyed first, so two never share the store. The root key is set before
    // DoCreate, so that creation already reads this test's options.
    Gui = std::make_unique<TFrmGui>(nullptr);
    Gui->Options().SetRootKey(Root());
    static_cast<TForm*>(Gui.get())->DoCreate();
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    EXPECT_EQ(Gui->MapChart().Chart()->PetrolColor(), 0x123456);
    EXPECT_EQ(Gui->LiveViews().InjectionBlock().Mode(), 1);
}

} // namespace
