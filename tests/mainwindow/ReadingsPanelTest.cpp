// The readings panel beneath the pages: the strip shows and hides it, its
// slots mirror the side panel's visible values in their order, the clicks
// on a slot open gauges and switch gas injectors, and against the simulated
// controller the values of the line and the switches reach both ends.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controls/TKontrolkaCW.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TReadingSlot.h"
#include "mainwindow/TReadingsPanel.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QTabBar>
#include <QTest>

namespace {

// Shows the window at a fixed size and waits until it is exposed, because these tests click on
// widgets and measure their heights and fonts, which need a window that is really laid out.
class ReadingsPanel : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }
    TReadingsPanel& Readings() { return Gui->LiveViews().Readings(); }
    TLiveValueTexts& Texts() { return Gui->LiveViews().Texts(); }
    // The strip is a toggle, so it is clicked only while the panel is hidden; a second click would
    // close the panel again. Events are processed at the end so that callers measure a finished
    // layout.
    void ShowReadings()
    {
        if (!Readings().Shown())
            QTest::mouseClick(Readings().Strip(), Qt::LeftButton);
        ASSERT_TRUE(Readings().Shown());
        QCoreApplication::processEvents();
    }
    // Makes exactly the values 1..Count visible (OBD PID panels past 12).
    void ShowValues(int Count)
    {
        TLiveValuePanels& panels = Gui->LiveViews().Panels();
        // Values 1 to 12 have panels already, and later ones use ids from 256. A Count of 20
        // creates 256 to 263, eight panels; a Count of 12 or less creates none.
        for (int id = 256; id < 256 + Count - 12; ++id)
            panels.Create(id);
        for (Vcl::Morvctrls::TKontrolkaPB* panel : panels.Panels()) {
            const int id = static_cast<int>(panel->Tag());
            // Id 256 is the 13th value, so 263 counts as 263 - 256 + 13 = 20. Panels left over
            // from an earlier, larger Count are hidden here.
            panel->SetVisible(id <= 12 ? id <= Count : id - 256 + 13 <= Count);
        }
        Readings().Lay(false);
        QCoreApplication::processEvents();
    }
    // Press and release are separate so that a test can let go of the button over another widget.
    // Passing the same widget twice gives an ordinary right click.
    static void RightClickFrom(QWidget* Press, QWidget* Release)
    {
        QTest::mousePress(Press, Qt::RightButton, {}, Press->rect().center());
        QTest::mouseRelease(Release, Qt::RightButton, {}, Release->rect().center());
    }
};

TEST_F(ReadingsPanel, TheStripUnderThePagesShowsAndHidesAQuarterOfTheArea)
{
    TReadingsPanel& readings = Readings();
    EXPECT_FALSE(readings.Shown()) << "hidden at the start";
    const int whole = readings.Layout()->ClientRect().Height();
    // With the panel hidden, the pages and the strip share the whole height between them; two
    // pixels are allowed for rounding.
    EXPECT_GE(Gui->pnlGlowny->Height() + readings.Strip()->Height(), whole - 2);
    QTest::mouseClick(readings.Strip(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(readings.Panel()->isVisible());
    EXPECT_NEAR(readings.Panel()->Height(), whole / 4, 2);
    // Both positions are mapped to the window, because coordinates relative to their own parents
    // could not be compared.
    EXPECT_LT(readings.Strip()->mapTo(Gui.get(), QPoint()).y(), readings.Panel()->mapTo(Gui.get(), QPoint()).y())
        << "the strip lies above the panel";
    QTest::mouseClick(readings.Strip(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(readings.Panel()->isVisible());
    EXPECT_GE(Gui->pnlGlowny->Height() + readings.Strip()->Height(), whole - 2);
}

TEST_F(ReadingsPanel, AtTheFirstSizeTheMapsKeepTheirHeightAndTheirPageScrollsUnderThePanel)
{
    Gui->resize(864, 572);
    // Heights are read only after this wait, since a layout still pending would give the sizes
    // from before the change.
    const auto settled = [&] { return QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000); };
    ASSERT_TRUE(settled());
    TPageControl* pages = Gui->PageControlMain;
    // The tab bar counts only pages whose tab is shown, so the page index has to be converted.
    // With the maps at page 3 and one hidden page before them, the tab to click is 2.
    int tab = 0;
    for (int page = 0; page < Gui->tbsMapa->PageIndex(); ++page)
        tab += pages->Pages(page)->TabVisible() ? 1 : 0;
    QTest::mouseClick(pages->TabBarOf(tab), Qt::LeftButton, {}, pages->TabBarOf(tab)->tabRect(tab).center());
    ASSERT_EQ(pages->ActivePage(), Gui->tbsMapa);
    ASSERT_TRUE(settled());
    TPageControl* maps = Gui->pgctrlMapyZakladki;
    const int whole = maps->height();

    ShowReadings();
    ASSERT_TRUE(settled());
    EXPECT_GE(maps->height(), whole - 8) << "the charts and tables keep the height they read at";
    const TScrollBox* page = nullptr;
    // Climbs from the maps to the nearest scroll box around them, which is the part of the page
    // that gives up height to the panel.
    for (QWidget* parent = maps->parentWidget(); parent && !page; parent = parent->parentWidget())
        page = qobject_cast<const TScrollBox*>(parent);
    ASSERT_NE(page, nullptr);
    EXPECT_LT(page->height(), maps->height());
    // The visible part is now lower than the maps, so the scroll range must cover their full
    // height or their foot could not be reached.
    EXPECT_GE(page->VertRange(), maps->height()) << "the page scrolls to the maps' foot";
}

TEST_F(ReadingsPanel, SlotsTakeTheFirstSixteenVisibleValuesInOrderAndEmptyRowsCollapse)
{
    ShowReadings();
    // Sixteen slots are the limit and two share a row, so 20 values fill 16 slots in 8 rows, and 3
    // values need 2 rows, the second half empty.
    const struct {
        int shown, filled, rows;
    } cases[] = { { 20, 16, 8 }, { 12, 12, 6 }, { 3, 3, 2 } };
    for (const auto& c : cases) {
        ShowValues(c.shown);
        const auto& list = Readings().ValueSlotList();
        int filled = 0;
        for (TReadingSlot* slot : list) {
            if (slot->isHidden())
                continue;
            ++filled;
            const int id = TReadingsPanel::SlotValueId(slot->NamePanel(), 1);
            // Slots after the twelfth continue with the ids from 256: the 13th shows 256 and the
            // 16th shows 256 + 16 - 13 = 259.
            const int expected = filled <= 12 ? filled : 256 + filled - 13;
            EXPECT_EQ(id, expected) << c.shown;
            const QString name = slot->NamePanel()->Caption();
            // Either of the value's two name forms is accepted here; the test checks which value a
            // slot shows, not which form was chosen for it.
            EXPECT_TRUE(name == Texts().Name(expected, 0) || name == Texts().Name(expected, 1)) << expected;
            EXPECT_EQ(slot->UnitPanel()->Caption().trimmed(), Texts().UnitText(expected));
        }
        EXPECT_EQ(filled, c.filled) << c.shown;
        // The first c.rows rows must have a height and the others none: with three values only
        // rows 0 and 1 stay open.
        TRowCollection* rows = Readings().ValueGrid()->RowCollection();
        for (int row = 0; row < rows->Count(); ++row)
            EXPECT_EQ(rows->Items(row)->Size() > 0, row < c.rows) << c.shown << " row " << row;
    }
}

TEST_F(ReadingsPanel, EveryLiveFramePutsTheValuesWithoutUnitsAndFitsTheFonts)
{
    ShowReadings();
    // A connected controller's frame.
    Texts().SetValuesKnown(true);
    // The raw value goes straight into the model, and the refresh carries it to the slots, so no
    // line is needed.
    Model().LiveValues[1].Raw = 2500;
    Gui->RefreshLiveValues();
    TReadingSlot* speed = Readings().ValueSlotList().front();
    EXPECT_EQ(speed->ValuePanel()->Caption(), Texts().Format(1, false).trimmed());
    // Comparing the slot with Format alone would also pass if both held a placeholder; the leading
    // 2 shows that the 2500 arrived.
    EXPECT_TRUE(speed->ValuePanel()->Caption().startsWith(QLatin1Char('2')));
    // The value's font never passes a third of its column's width, nor the
    // floor of 10.
    const int third = (speed->UnitPanel()->Width() + 1) / 3;
    // The floor wins in a narrow column: a unit panel 20 wide gives a third of 7, and the limit is
    // then 10.
    EXPECT_LE(speed->UnitPanel()->Font()->Height(), std::max(10, third));
    EXPECT_GE(speed->NamePanel()->Font()->Height(), 10);
    // The width is checked first, because a collapsed swatch of 0 by 0 would also count as square.
    EXPECT_GT(speed->Swatch()->Width(), 0);
    EXPECT_EQ(speed->Swatch()->Width(), speed->Swatch()->Height());
}

// A name the smallest font leaves cut on one line, as the OBD vehicle speed
// in Ukrainian at 1280x1000, stands whole on two.
TEST_F(ReadingsPanel, ANameTooLongForOneLineInTheSmallestFontTakesTwo)
{
    // The language has to be loaded before the form is translated, or the form would be given the
    // texts of the previous one.
    Gui->LanguageModule()->LoadLanguage(TModulJezyka::LanguageUkrainian);
    Gui->LanguageModule()->TranslateForm(Gui.get());
    Gui->resize(1280, 1000);
    constexpr int Speed = 269;
    // An OBD value has no panel until one is created, and the slots take visible panels only, so
    // both steps come before the layout.
    Gui->LiveViews().Panels().Create(Speed)->SetVisible(true);
    ShowReadings();
    Readings().Lay(false);
    QCoreApplication::processEvents();
    TReadingSlot* slot = nullptr;
    // The slot is found by its value and not by position, since its place depends on how many
    // other values are visible.
    for (TReadingSlot* shown : Readings().ValueSlotList())
        if (!shown->isHidden() && TReadingsPanel::SlotValueId(shown->NamePanel(), 1) == Speed)
            slot = shown;
    ASSERT_NE(slot, nullptr);
    const TPanel& name = *slot->NamePanel();
    ASSERT_EQ(name.Caption(), Texts().Name(Speed, 0));
    const QFontMetrics metrics(name.Font()->ToQFont());
    // Measures the name as the panel draws it, wrapped or on one line. The height of 10000 sets no
    // limit in practice, so an overlong word shows up in the width and too many lines in the
    // height.
    const QRect lines = metrics.boundingRect(QRect(0, 0, name.Width(), 10000),
        name.WordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine), name.Caption());
    EXPECT_LE(lines.width(), name.Width()) << name.Caption().toStdString();
    EXPECT_LE(lines.height(), name.Height()) << name.Caption().toStdString();
}

TEST_F(ReadingsPanel, ANameOpensItsGaugeAValueClosesItAndRightClicksSwitchOnlyGasInjectors)
{
    // Four injector outputs are set in the model, and the event makes the panels take up that
    // number, so the slots of cylinder 2 exist for the clicks below.
    Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
    Raise(ceSettingsRead);
    ShowReadings();
    // The list counts from 0 and the values from 1, so this slot belongs to value 2, the id under
    // which its gauge is looked up.
    TReadingSlot* load = Readings().ValueSlotList()[1];
    QTest::mouseClick(load->NamePanel(), Qt::LeftButton, {}, load->NamePanel()->rect().center());
    TForm* gauge = Gui->LiveViews().Gauges().Find(2);
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->isVisible());
    QTest::mouseDClick(load->ValuePanel(), Qt::LeftButton, {}, load->ValuePanel()->rect().center());
    // The same pointer is read after closing: the test relies on the gauge being hidden and not
    // destroyed.
    EXPECT_FALSE(gauge->isVisible());

    ASSERT_FALSE(Readings().InjectionSlot(1, true)->isHidden()) << "four cylinders";
    TPanel* gas1 = Readings().InjectionSlot(0, true)->NamePanel();
    TPanel* gas2 = Readings().InjectionSlot(1, true)->NamePanel();
    TPanel* petrol1 = Readings().InjectionSlot(0, false)->NamePanel();
    ScriptedDialogs dialogs;
    // Neither of these may act: the first press is let go over another cylinder's name, and petrol
    // names have no switch.
    RightClickFrom(gas1, gas2);
    RightClickFrom(petrol1, petrol1);
    EXPECT_TRUE(dialogs.Messages().empty()) << "a press released elsewhere, a petrol name";
    RightClickFrom(gas2, gas2);
    // Without a link the accepted click ends in this one message, which shows that the switch was
    // reached. Exactly one message also proves that the two clicks before it added none.
    ASSERT_EQ(dialogs.Messages().size(), 1u) << "the switch asks for a connection";
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(25));
}

TEST_F(ReadingsPanel, AColourCellOpensItsTracesSettingsAndASecondClickClosesThem)
{
    ShowReadings();
    TFrmUstawieniaWykresu& window = *Gui->FrmUstawieniaWykresu;
    const auto clickSwatch = [&](int Slot) {
        TPanel* swatch = Readings().ValueSlotList()[Slot]->Swatch();
        // A collapsed swatch could not be hit, so its width is checked before the click. The slot
        // number is one below the value id, so slot 0 opens the settings of value 1.
        ASSERT_GT(swatch->Width(), 0);
        QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
    };
    clickSwatch(0);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.edtNazwa->Text(), Gui->LanguageModule()->GetLiveParamName(1));
    clickSwatch(1);
    ASSERT_TRUE(window.isVisible()) << "another trace keeps the window open";
    EXPECT_EQ(window.edtNazwa->Text(), Gui->LanguageModule()->GetLiveParamName(2));
    clickSwatch(1);
    EXPECT_FALSE(window.isVisible()) << "the same trace again closes it";
}

TEST_F(ReadingsPanel, TheInjectorSwitchesTakeNoClickWhileFirmwareConnectingOrACalibrationRuns)
{
    Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
    Raise(ceLiveStatusChanged);
    ShowReadings();
    // Each mode is switched on alone and off again before the next, so each has to block the box
    // by itself.
    const struct {
        const char* name;
        std::function<void(bool)> set;
    } modes[] = {
        { "firmware", [&](bool On) { Gui->SetFirmwareMode(On); } },
        { "connecting", [&](bool On) { Gui->SetConnectingMode(On); } },
        { "calibration", [&](bool On) { Gui->SetCalibrationRunning(On, false); } },
    };
    for (const auto& mode : modes) {
        mode.set(true);
        Readings().Lay(false);
        QCheckBox* box = Readings().InjectorBox(0)->CheckBox();
        EXPECT_FALSE(box->isEnabled()) << mode.name;
        const bool was = box->isChecked();
        // Besides looking disabled, the box must keep its tick when clicked.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->isChecked(), was) << mode.name;
        mode.set(false);
        // There is no Lay call in between: leaving the mode must free the box by itself.
        EXPECT_TRUE(box->isEnabled()) << mode.name;
    }
}

// Runs the window against a simulated controller whose live values come from Engine. Tests change
// Engine.State to change what the line reports.
class ReadingsOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        Engine.State.Speed = 2500;
        Line.WithController([&](SimController& Sim) { Sim.SetEngine(&Engine); });
    }
    void TearDown() override
    {
        // The window is closed first, then the engine is detached. The controller holds only a
        // pointer, and Engine, a member of this class, is destroyed before the base class, so the
        // pointer must not be left behind.
        GuiOnPtyFixture::TearDown();
        Line.WithController([&](SimController& Sim) { Sim.SetEngine(nullptr); });
    }

    SimEngine Engine;
};

TEST_F(ReadingsOnPty, TheLinesValuesFillTheSlotsAndTheirSwitchesReachTheController)
{
    constexpr int CylinderFlagsAddress = 179, FeatureAddress = 118, TestModeAddress = 125;
    // These cells are written before Connect so that the program reads them while connecting. The
    // flags start at 0, with no gas injector switched off, and the feature cell gains bit 0 while
    // its other bits stay.
    Store(TestModeAddress, 0);
    Store(CylinderFlagsAddress, 0);
    Store(FeatureAddress, Stored(FeatureAddress) | 1);
    Connect();
    TReadingsPanel& readings = Gui->LiveViews().Readings();
    QTest::mouseClick(readings.Strip(), Qt::LeftButton);
    ASSERT_TRUE(readings.Shown());

    // The engine's speed reaches the slot, the side panel and the
    // oscilloscope alike.
    TReadingSlot* speed = readings.ValueSlotList().front();
    ASSERT_EQ(TReadingsPanel::SlotValueId(speed->NamePanel(), 1), 1);
    const TLiveValueTexts& texts = Gui->LiveViews().Texts();
    // Both conditions are needed: the caption can match its text before any frame has come, and
    // only the value 2500 shows that the engine's speed arrived.
    ASSERT_TRUE(WaitFor([&] {
        return speed->ValuePanel()->Caption() == texts.Format(1, false).trimmed() && texts.DisplayValue(1) == 2500;
    }));
    EXPECT_FALSE(speed->ValuePanel()->Caption().startsWith(QLatin1Char('0')));
    // The side panel writes the unit after the value; the slot has a column for it.
    const QString unit = speed->UnitPanel()->Caption().trimmed();
    EXPECT_EQ(Gui->LiveViews().Panels().Find(1)->ValuePanel()->Caption().trimmed(),
        unit.isEmpty() ? speed->ValuePanel()->Caption() : speed->ValuePanel()->Caption() + QLatin1Char(' ') + unit);
    TScope& scope = *Gui->LiveViews().Scopes().Main();
    const wykres* channel = scope.FindChannel(1);
    // The scope stores raw numbers, so the sample at its current position is converted back before
    // it is compared with the engine's speed.
    EXPECT_EQ(TScope::RawToValue(channel, scope.GetRawValue(channel, scope.Position())), 2500);

    // For people to look at; the swatch shows the trace's colour.
    QCoreApplication::processEvents();
    const QImage shot = Gui->grab().toImage();
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/main-readings-connected.png")));
    // The picture covers the whole window, so the swatch's centre is mapped to window coordinates
    // before its pixel is read.
    const QPoint swatch = speed->Swatch()->mapTo(Gui.get(), speed->Swatch()->rect().center());
    EXPECT_EQ(GraphicsColor::ToQColor(channel->Display.Color).rgb(), shot.pixel(swatch));

    // The box of cylinder 1 tests its injector.
    QCheckBox* box = readings.InjectorBox(0)->CheckBox();
    ASSERT_TRUE(box->isVisible());
    const bool was = box->isChecked();
    const int mask = Model().InjectorMask();
    QTest::mouseClick(box, Qt::LeftButton);
    // Bit 0 of the mask is cylinder 1, and the click flips it: a ticked box with mask 15 must send
    // 14, an unticked one with mask 14 must send 15.
    const int expected = was ? mask & ~1 : mask | 1;
    EXPECT_TRUE(WaitFor([&] { return MaskSent(expected); })) << expected;

    // A right click on cylinder 2's gas name switches it off for good; its
    // row's box then hides.
    TPanel* gas2 = readings.InjectionSlot(1, true)->NamePanel();
    ASSERT_TRUE(WaitFor([&] { return gas2->isVisible(); }));
    QTest::mouseClick(gas2, Qt::RightButton, {}, gas2->rect().center());
    // Cylinder 2 is bit 1, value 2, in the flags cell, and a set bit means switched off. The cell
    // is read in the controller, so the change has crossed the line.
    ASSERT_TRUE(WaitFor([&] { return (Stored(CylinderFlagsAddress) & 2) != 0; })) << Stored(CylinderFlagsAddress);
    // Each poll lays the panel out again before looking. isVisibleTo asks about the box within the
    // panel, so the answer does not depend on whether the window itself is shown.
    EXPECT_TRUE(WaitFor([&] {
        readings.Lay(false);
        return !readings.InjectorBox(1)->isVisibleTo(readings.Panel());
    }));
    EXPECT_TRUE(gas2->Font()->Style().Contains(fsStrikeOut));

    // The side panel's gas name reaches the readings at once.
    const auto& cylinders = Gui->GasInjectors().InjectionTimePanels();
    // Index 2 is the third cylinder and Bar2 its gas bar. Here a left click does the switching,
    // while the readings panel takes a right click.
    TPanel* sideGas3 = cylinders[2]->Bar2()->NamePanel();
    QTest::mouseClick(sideGas3, Qt::LeftButton, {}, sideGas3->rect().center());
    // Nothing is waited for: the flag in the model and the hidden box must both follow within the
    // click itself.
    EXPECT_TRUE(Model().GetCylinderFlag(2));
    EXPECT_FALSE(readings.InjectorBox(2)->isVisibleTo(readings.Panel()));
}

TEST_F(ReadingsOnPty, TheControllersMarkOfTheGasInjectorsReachesTheSidePanelAtOnce)
{
    constexpr int CylinderFlagsAddress = 179;
    Store(CylinderFlagsAddress, 0);
    Connect();
    Vcl::Morvctrls::TKontrolkaPB* gas = Gui->GasInjectors().InjectionTimePanels()[0]->Bar2();
    const auto marked
        = [gas] { return gas->NamePanel()->Font()->Color() == Vcl::Morvctrls::TKontrolkaPB::MarkedColor; };
    // Unmarked names mean something only once the controller has been identified, so the first
    // check waits for that.
    ASSERT_TRUE(WaitFor([&] { return Model().Identified(); }));
    EXPECT_FALSE(marked());
    // The state is changed inside WithController although its argument is unused, so that the
    // change takes the same guarded way as the engine's attachment.
    const auto markNames
        = [&](bool On) { Line.WithController([&](SimController&) { Engine.State.GasNamesMarked = On; }); };
    markNames(true);
    EXPECT_TRUE(WaitFor(marked));
    // The mark is also taken away again, so a colour that is set once and never restored would
    // fail here.
    markNames(false);
    EXPECT_TRUE(WaitFor([&] { return !marked(); }));
}

} // namespace
