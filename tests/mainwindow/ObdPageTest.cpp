// The OBD page: the choice of the way that reads OBD, the state panels by
// the status the model keeps, and end to end against the simulated
// controller and OBD module on the paced pseudo-terminal: both ways answer,
// the user picks one, the PIDs the vehicle supports reach the grid, a click
// on a box sends the new selection and an eleventh box is refused.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TKontrolkaPB.h"
#include "controls/TMyComboBox.h"
#include "controls/TScope.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TObdProtocolEdits.h"
#include "mainwindow/TObdValuesWindow.h"
#include "mainwindow/TSettingEditors.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmWartosciOBD.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/controls/ControlFixture.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/SidePanelRows.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/SimObdModule.h"
#include "tests/support/TestPackets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr int FeatureAddress = 118, ObdFeature = 0x20, EcuByHandAddress = 199;

TEST(ObdHandling, AWayRanksByTheLinkStateItReported)
{
    const struct {
        std::uint8_t State;
        int Rank;
    } cases[] = { { 15, 0 }, { 0, 1 }, { 1, 10 }, { 9, 10 }, { 10, 11 }, { 11, 12 }, { 12, 13 }, { 14, 13 } };
    for (const auto& c : cases)
        EXPECT_EQ(TObdHandling::Rank(c.State), c.Rank) << int(c.State);
}

class ObdPage : public GuiFixture {
protected:
    QString Connection(int Key) const
    {
        return Gui->LanguageModule()->GetTextOrMark(QStringLiteral("3"), QString::number(Key));
    }
};

TEST_F(ObdPage, EveryPidHasItsNameAndTheColumnsHoldTheirTextsInBothLanguagesAndALargerFont)
{
    TAdvStringGrid& grid = *Gui->ObdPage().sgridObdPidy;
    for (int language : { TModulJezyka::LanguageUkrainian, TModulJezyka::LanguageRussian }) {
        PickLanguage(language);
        // A screen font larger than the widths were chosen for.
        grid.Font()->SetHeight(-24);
        QCoreApplication::processEvents();
        const QFontMetrics metrics(grid.Table()->font());
        ASSERT_EQ(grid.Table()->font().pixelSize(), 24);
        ASSERT_GT(grid.RowCount(), 3);
        for (int row = 0; row < grid.RowCount(); ++row) {
            EXPECT_FALSE(grid.Cells(2, row).startsWith(u'[')) << language << " " << grid.Cells(1, row).toStdString();
            for (int col : { 0, 1, 3 })
                EXPECT_GT(grid.ColWidths(col), metrics.horizontalAdvance(grid.Cells(col, row)))
                    << language << " " << grid.Cells(col, row).toStdString();
        }
    }
}

TEST_F(ObdPage, TheStatePanelShowsTheLinkItsErrorsAndTheProtocol)
{
    // Off the link (searching, 6) the last report of the OBD side is no
    // state of it; the module's boot loader is its own.
    const struct {
        int Link;
        std::uint8_t LinkState, Step;
        std::int32_t Flags;
        std::uint8_t Identity;
        QString Text;
        TColor Colour;
        bool Protocol;
    } cases[] = {
        { 3, 12, 2, 0x24, 0, QStringLiteral("6 MCP_ERROR (0x24)"), 33023, true },
        { 3, 12, 2, 0x40, 0, QStringLiteral("UNKNOWN_ERROR (0x40)"), 33023, true },
        { 3, 12, 4, 0, 0, Connection(3), 65280, true },
        { 3, 5, 1, 0, 0, Connection(2), 12632256, true },
        { 3, 15, 0, 0, 0, Connection(1), 255, false },
        { 3, 12, 2, 0x24, 1, Connection(4), 0xFF00FF, true },
        { 6, 12, 4, 0x24, 0, Connection(1), 255, false },
        { 6, 12, 4, 0, 0, Connection(1), 255, false },
        { 6, 12, 2, 0x24, 1, Connection(4), 0xFF00FF, false },
    };
    TObdPage& page = Gui->ObdPage();
    Model().Obd().SetMode(2);
    for (const auto& c : cases) {
        Model().SetLinkResult(c.Link, false);
        Model().Obd().LinkState = c.LinkState;
        Model().Obd().LinkStep = c.Step;
        Model().Obd().ErrorFlags = c.Flags;
        Model().Obd().Module().Identity[0] = c.Identity;
        page.ShowStatus(true);
        EXPECT_EQ(page.pnlObdStanPolaczenia->Caption(), c.Text);
        EXPECT_EQ(page.pnlObdStanPolaczenia->Color(), c.Colour) << c.Text.toStdString();
        EXPECT_EQ(page.pnlProtokolOBD->Caption(),
            c.Protocol ? Gui->LanguageModule()->GetSettingOptionText(192, c.Step) : QStringLiteral("-"));
        EXPECT_EQ(page.pnlObdECU->Caption(), QStringLiteral("-"));
    }
}

TEST_F(ObdPage, ItsTabsKeepTheWindowsFontWhenABiggerWindowGrowsTheMainPanels)
{
    Gui->resize(1600, 1200);
    Reveal(Gui->ObdPage().sgridObdPidy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    const TFont& form = *Gui->Font();
    ASSERT_GT(QFontMetrics(Gui->pnlGlowny->Font()->ToQFont()).height(), QFontMetrics(form.ToQFont()).height());
    for (TControl* control : Gui->tbsOBD->findChildren<TControl*>()) {
        EXPECT_EQ(control->Font()->Height(), form.Height()) << control->Name().toStdString();
        EXPECT_EQ(control->Font()->Name(), form.Name()) << control->Name().toStdString();
    }
    for (TButton* button : Gui->tbsOBD->findChildren<TButton*>())
        EXPECT_LT(QFontMetrics(button->Font()->ToQFont()).horizontalAdvance(button->Caption()), button->Width())
            << button->Name().toStdString();
}

class ObdPageOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        Controller.SetPid(0x0C, QByteArray("\x1A\xF8", 2));
        Module.Streams = true;
        // The ECU is chosen by hand: its address can be typed.
        Module.Settings[EcuByHandAddress] = 1;
        for (int pid = 0x04; pid <= 0x11; ++pid)
            Module.SetPid(static_cast<std::uint8_t>(pid), QByteArray(pid == 0x0C ? 2 : 1, '\x10'));
        Line.WithController([&](SimController& Sim) {
            QByteArray block = Sim.Identification();
            block[2] = static_cast<char>(block[2] | 2);
            Sim.SetIdentification(block);
            QByteArray settings = Sim.Memory().Page(8, 0);
            settings[FeatureAddress] = static_cast<char>(settings[FeatureAddress] | ObdFeature);
            Sim.Memory().SetPage(8, 0, settings);
            Sim.SetObdModule(&Module);
            Sim.AddObdSide(&Controller);
        });
    }
    // The PID numbers of the last selection the module received.
    std::vector<std::uint8_t> ModuleList()
    {
        std::vector<std::uint8_t> list;
        Line.WithController([&](SimController&) { list = Module.ReadingList; });
        return list;
    }
    QPoint BoxAt(int Row) const
    {
        QTableWidget* table = Gui->ObdPage().sgridObdPidy->Table();
        const QRect cell = table->visualRect(table->model()->index(Row - 1, 0));
        return QPoint(cell.left() + 10, cell.center().y());
    }
    // The question which device reads OBD is answered "the module".
    static void ChooseTheModule(ScriptedDialogs& Dialogs)
    {
        Dialogs.AnswerForm([](TForm& Form) {
            QTest::mouseClick(static_cast<TFrmSposobObslugiObd&>(Form).btnWyborModul->Inner(), Qt::LeftButton);
            return Form.ModalResult();
        });
    }
    void ClickBox(int Row)
    {
        QTableWidget* table = Gui->ObdPage().sgridObdPidy->Table();
        table->scrollToItem(table->item(Row - 1, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, BoxAt(Row));
    }

    SimObdModule Module{ 6 };
    SimObdModule Controller{ 5 };
};

TEST_F(ObdPageOnPty, BothWaysAskTheUserAndTheChosenModuleTakesThePidSelection)
{
    ScriptedDialogs dialogs;
    TButton* defaultButton = nullptr;
    dialogs.AnswerForm([&](TForm& Form) {
        auto& choice = static_cast<TFrmSposobObslugiObd&>(Form);
        Form.close();
        EXPECT_TRUE(Form.isVisible()) << "no close before a choice";
        defaultButton = choice.btnWyborSterownik->Default() ? choice.btnWyborSterownik
            : choice.btnWyborModul->Default()               ? choice.btnWyborModul
                                                            : nullptr;
        EXPECT_EQ(choice.btnWyborModul->Cancel(), defaultButton == choice.btnWyborModul);
        QTest::mouseClick(choice.btnWyborModul->Inner(), Qt::LeftButton);
        return Form.ModalResult();
    });
    // The OBD module's firmware list waits for the module.
    const TFirmwarePage& firmware = Gui->FirmwarePage();
    const std::initializer_list<TControl*> firmwareControls{ firmware.Button4, firmware.btnWgrajFirmwareOBD,
        firmware.asgridFirmwareModulObd, firmware.Button5 };
    for (TControl* control : firmwareControls)
        EXPECT_FALSE(control->Enabled()) << control->Name().toStdString();
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Model().Obd().Mode == 2; }));
    EXPECT_EQ(dialogs.Forms(), std::vector<QString>{ QStringLiteral("FrmSposobObslugiObd") });
    EXPECT_EQ(defaultButton, Gui->FrmSposobObslugiObd->btnWyborModul)
        << "the module's link is up, the controller reported none";
    EXPECT_TRUE(Gui->ObdHandling().menuOBDConnScanner->Checked());
    EXPECT_FALSE(Gui->ObdHandling().menuOBDConnECU->Checked());
    // The menu changes the way either way, and the calibration oscilloscope
    // starts again.
    const TScope& calibration = *Gui->LiveViews().Scopes().Calibration();
    for (auto [item, mode] :
        { std::pair(Gui->ObdHandling().menuOBDConnECU, 1), std::pair(Gui->ObdHandling().menuOBDConnScanner, 2) }) {
        ASSERT_TRUE(WaitFor([&] { return calibration.EndIndex() > 0; }));
        MenuClicks::Click(item);
        EXPECT_EQ(Model().Obd().Mode, mode);
        EXPECT_TRUE(item->Checked());
        EXPECT_EQ(calibration.EndIndex(), 0);
    }

    Gui->PageControlMain->SetActivePage(Gui->tbsOBD);
    TObdPage& page = Gui->ObdPage();
    TAdvStringGrid& grid = *page.sgridObdPidy;
    ASSERT_TRUE(WaitFor([&] {
        return grid.isEnabled() && grid.GetCheckBoxState(0, 0x0C) && page.pnlObdECU->Caption() != QStringLiteral("-");
    }));
    EXPECT_EQ(page.pnlObdStanPolaczenia->Caption(), Gui->LanguageModule()->GetTextOrMark("3", "3"));
    EXPECT_EQ(page.pnlObdECU->Caption(), QStringLiteral("$7E8, [ $00 ]")) << "the stored address did not answer";
    EXPECT_EQ(grid.Cells(1, 0x0C), QStringLiteral("0x0C"));
    EXPECT_EQ(grid.Colors(1, 0x0C), TColor(0xFFFF)) << "read by the module on its own";
    EXPECT_EQ(grid.Colors(1, 0x0D), TColor(8454079));
    EXPECT_EQ(grid.Colors(1, 0x20), TColor(14737632));
    EXPECT_FALSE(grid.HasCheckBox(0, 0x20)) << "not supported";
    for (TControl* control : firmwareControls)
        EXPECT_TRUE(control->Enabled()) << control->Name().toStdString();
    EXPECT_TRUE(grid.GetCheckBoxState(0, 0x0C));
    EXPECT_TRUE(grid.GetCheckBoxState(0, 0x0D));

    // A fixed PID's box does not move; a supported one goes to the module.
    ClickBox(0x0C);
    EXPECT_TRUE(grid.GetCheckBoxState(0, 0x0C));
    ClickBox(0x05);
    ASSERT_TRUE(WaitFor([&] { return ModuleList() == std::vector<std::uint8_t>{ 0x0C, 0x05, 0x0D }; }));
    ASSERT_TRUE(WaitFor([&] { return Model().Obd().Pid(0x05)->Listed; }));

    // Up to ten boxes (the fixed one counts); the eleventh is refused.
    for (int pid : { 0x04, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B })
        ClickBox(pid);
    ASSERT_TRUE(WaitFor([&] { return ModuleList().size() == 10; }));
    ClickBox(0x0E);
    EXPECT_FALSE(grid.GetCheckBoxState(0, 0x0E));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, 65, 3)));
    // Unchecking always sends the smaller list.
    ClickBox(0x04);
    ASSERT_TRUE(WaitFor([&] { return ModuleList().size() == 9; }));

    // The user PIDs and the ECU address land in the module's block.
    TFrmProtokolOBD& protocol = *Gui->FrmProtokolOBD;
    protocol.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&protocol));
    // Each edit shows the stored value; the user replaces it.
    const auto type = [](TEdit* Edit, const QString& Text) {
        QTest::keyClick(Edit->LineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Edit->LineEdit(), Text);
    };
    type(protocol.edtUserPid[0], QStringLiteral("7"));
    type(protocol.edtUserPid[1], QStringLiteral("zz"));
    QTest::mouseClick(protocol.btnZapisz->Inner(), Qt::LeftButton);
    EXPECT_EQ(protocol.edtUserPid[0]->Text(), QStringLiteral("07"));
    EXPECT_EQ(protocol.edtUserPid[1]->Text(), QStringLiteral("00")) << "no hex digits: the stored byte";
    type(protocol.edtAdresECU, QStringLiteral("7e8"));
    QTest::mouseClick(protocol.spdbtnZapiszAdresECU->Inner(), Qt::LeftButton);
    EXPECT_EQ(protocol.edtAdresECU->Text(), QStringLiteral("000007E8"));
    ASSERT_TRUE(WaitFor([&] {
        QByteArray settings;
        Line.WithController([&](SimController&) { settings = Module.Settings; });
        return settings.mid(200, 4) == QByteArray("\xE8\x07\0\0", 4)
            && settings.mid(208, 4) == QByteArray("\x07\0\0\0", 4);
    }));
}

// With both ways there the controller menu offers the choice again.
TEST_F(ObdPageOnPty, BothWaysOfferTheScannerChoiceInTheControllerMenu)
{
    EXPECT_FALSE(Gui->menuChooseOBDScanner->Visible()) << "nothing answered yet";
    ScriptedDialogs dialogs;
    ChooseTheModule(dialogs);
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Model().Obd().Mode == 2; }));
    EXPECT_TRUE(Gui->menuChooseOBDScanner->Visible());
    dialogs.AnswerForm([](TForm& Form) {
        QTest::mouseClick(static_cast<TFrmSposobObslugiObd&>(Form).btnWyborSterownik->Inner(), Qt::LeftButton);
        return Form.ModalResult();
    });
    MenuClicks::Click(Gui->menuChooseOBDScanner);
    EXPECT_EQ(dialogs.Forms().size(), 2u);
    EXPECT_EQ(Model().Obd().Mode, 1);
    EXPECT_TRUE(Gui->ObdHandling().menuOBDConnECU->Checked());
}

TEST_F(ObdPageOnPty, WithEqualRanksEscapeStillChoosesTheModule)
{
    // The module keeps its status to itself: neither way ranks higher.
    Line.WithController([&](SimController&) { Module.Streams = false; });
    ScriptedDialogs dialogs;
    dialogs.AnswerForm([](TForm& Form) {
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &Form, Qt::Key_Escape);
        return Form.ModalResult();
    });
    Connect();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.Forms().empty(); }));
    EXPECT_TRUE(WaitFor([&] { return Model().Obd().Mode == 2; }));
}

TEST_F(ObdPageOnPty, AControllerIdentifyingItselfAnewWithdrawsTheQuestion)
{
    ScriptedDialogs dialogs;
    bool withdrawn = false;
    dialogs.AnswerForm([&](TForm& Form) {
        // The line falls silent and comes back: the program finds the
        // controller again and reads its identification.
        Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
        EXPECT_TRUE(WaitFor([&] { return Model().ConnectStage() < 10; }));
        Line.WithController([](SimController& Sim) { Sim.Faults().Recover(); });
        withdrawn = WaitFor([&] { return !Form.isVisible(); });
        return Form.ModalResult();
    });
    Connect();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.Forms().empty(); }));
    EXPECT_TRUE(withdrawn);
    // On a busy machine the search may last long enough for the program to
    // close its windows as it does while connecting; either way no way is
    // chosen.
    EXPECT_NE(Gui->FrmSposobObslugiObd->ModalResult(), -1);
    EXPECT_NE(Gui->FrmSposobObslugiObd->ModalResult(), -2);
    EXPECT_FALSE(Gui->ObdHandling().menuOBDConnECU->Checked());
    EXPECT_FALSE(Gui->ObdHandling().menuOBDConnScanner->Checked());
}

TEST_F(ObdPageOnPty, TheValuesWindowListsThePidsReadWithTheirValues)
{
    // The application makes the window beside the main one.
    TFrmWartosciOBD values(nullptr);
    FrmWartosciOBD = &values;
    ScriptedDialogs dialogs;
    // Before the OBD link the menu is greyed out, so no person picks the
    // item; the command still refuses by itself.
    EXPECT_FALSE(MenuClicks::Reachable(Gui->ObdPage().ValuesWindow().menuBiezaceWartosciOBD));
    Gui->ObdPage().ValuesWindow().menuBiezaceWartosciOBD->Click();
    ASSERT_EQ(dialogs.Messages().size(), 1u) << "no OBD link yet";
    EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(88));
    EXPECT_FALSE(values.isVisible());

    ChooseTheModule(dialogs);
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Model().Obd().IsConnected() && Model().Obd().Pid(0x0D)->Listed; }));
    MenuClicks::Click(Gui->ObdPage().ValuesWindow().menuBiezaceWartosciOBD);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&values));
    TAdvStringGrid& grid = *values.sgridObdPidy;
    EXPECT_EQ(grid.Cells(2, 0), Gui->LanguageModule()->GetTextOrMark("10", "112"));
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("0x0C"));
    EXPECT_EQ(grid.Cells(0, 2), QStringLiteral("0x0D"));
    EXPECT_EQ(grid.Cells(1, 1), Gui->ObdPage().sgridObdPidy->Cells(2, 0x0C));
    ASSERT_TRUE(WaitFor([&] { return !grid.Cells(2, 1).isEmpty(); }));
    EXPECT_EQ(grid.Cells(2, 1), Model().Obd().Pid(0x0C)->PidValueText(true).trimmed());
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(values.grab().toImage().save(folder + QStringLiteral("/obd-values.png")));
    values.Close();
    FrmWartosciOBD = nullptr;
}

// The PIDs shown join the live values: a panel each in the side panel, a
// row each in the gauges menu (which opens their gauge window), and leave
// them when their box is unchecked.
TEST_F(ObdPageOnPty, ShownPidsJoinTheSidePanelAndTheGaugesMenu)
{
    ScriptedDialogs dialogs;
    ChooseTheModule(dialogs);
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Connect();
    constexpr int Speed = 256 + 0x0C, RoadSpeed = 256 + 0x0D;
    TLiveValuePanels& panels = Gui->LiveViews().Panels();
    ASSERT_TRUE(WaitFor([&] { return panels.Find(Speed) && panels.Find(RoadSpeed); }));
    // The next live frame writes the PID's value as the others'.
    ASSERT_TRUE(WaitFor([&] {
        return panels.ValueText(Speed) != QStringLiteral("-")
            && panels.Find(Speed)->ValuePanel()->Caption().trimmed() == panels.ValueText(Speed);
    }));
    EXPECT_TRUE(panels.Find(Speed)->isVisible());

    // The gauges menu: the values, the PIDs, a line and the hide-all item.
    QMenu* menu = Gui->menuWskazniki->SubMenu();
    ASSERT_NE(menu, nullptr);
    const auto item = [&](int Tag) -> TMenuItem* {
        for (int i = 0; i < Gui->menuWskazniki->Count(); ++i)
            if (Gui->menuWskazniki->Items(i)->Tag() == Tag)
                return Gui->menuWskazniki->Items(i);
        return nullptr;
    };
    ASSERT_NE(item(Speed), nullptr);
    ASSERT_NE(item(RoadSpeed), nullptr);
    ASSERT_NE(item(37), nullptr);
    EXPECT_EQ(item(37)->Caption(), QStringLiteral("Скрыть все индикаторы"));
    EXPECT_EQ(item(Speed)->Caption(), Gui->LanguageModule()->GetTextOrMark("8", "26800"));
    menu->popup(Gui->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item(Speed)->Action()).center());
    ASSERT_TRUE(WaitFor([&] { return Gui->LiveViews().Gauges().Find(Speed) != nullptr; }));
    EXPECT_TRUE(Gui->LiveViews().Gauges().Find(Speed)->isVisible());
    EXPECT_TRUE(item(Speed)->Checked());

    // Unchecked on the OBD page: the PID leaves the side panel and the menu.
    Gui->PageControlMain->SetActivePage(Gui->tbsOBD);
    ASSERT_TRUE(WaitFor([&] { return Gui->ObdPage().sgridObdPidy->isEnabled(); }));
    ClickBox(0x0D);
    ASSERT_TRUE(WaitFor([&] { return panels.Find(RoadSpeed) == nullptr; }));
    EXPECT_EQ(item(RoadSpeed), nullptr);
    EXPECT_NE(panels.Find(Speed), nullptr);
    Gui->LiveViews().Gauges().Find(Speed)->close();
}

// PID rows come after the values, in a box of another size: once the window
// changes its size they read as the values do, whole, and the box keeps the
// place it was scrolled to.
TEST_F(ObdPageOnPty, PidRowsReadAsTheValuesAfterTheWindowChangesItsSize)
{
    Module.ReadingList = { 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0D, 0x0F, 0x10, 0x11 };
    ScriptedDialogs dialogs;
    ChooseTheModule(dialogs);
    Connect();
    TLiveValuePanels& panels = Gui->LiveViews().Panels();
    ASSERT_TRUE(WaitFor([&] { return panels.Find(256 + 0x11) && panels.Find(256 + 0x11)->isVisible(); }));
    const auto resize = [&](QSize Size) {
        Gui->resize(Size);
        ASSERT_TRUE(WaitFor([&] { return !Gui->LayoutPending(); }));
        QCoreApplication::processEvents();
    };
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        PickLanguage(language);
        for (const QSize size : { QSize(800, 800), QSize(1280, 960), QSize(1024, 700) }) {
            resize(size);
            const QString where = QStringLiteral("PIDs %1x%2-%3").arg(size.width()).arg(size.height()).arg(language);
            SidePanelRows::ExpectWholeAndAlike(panels, where);
            SidePanelRows::ExpectTimesWhole(Gui->GasInjectors().InjectionTimePanels(), where);
        }
    }
    // For people to look at.
    ASSERT_TRUE(WaitFor([&] { return !Gui->LayoutPending(); }));
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(Gui->pnlBoczny->grab().toImage().save(folder + QStringLiteral("/side-panel-pids.png")));

    resize(QSize(820, 600));
    TScrollBox* box = Gui->sboxParametryBiezace;
    ASSERT_GT(box->VertRange(), box->height()) << "the rows reach below the box";
    WheelOn(Gui.get(), box->mapTo(Gui.get(), QPoint(box->width() / 2, box->height() / 2)), -120, 1);
    const int scrolled = box->VertPosition();
    ASSERT_GT(scrolled, 0);
    resize(QSize(820, 640));
    EXPECT_EQ(box->VertPosition(), scrolled);
}

TEST_F(ObdPageOnPty, AFuelTrimShownWhileTheOscilloscopeShowsGetsItsTraceBar)
{
    constexpr int Speed = 256 + 0x0C, ShortTrim = 256 + 0x06;
    Module.ReadingList.push_back(ShortTrim - 256);
    ScriptedDialogs dialogs;
    ChooseTheModule(dialogs);
    Connect();
    TLiveValuePanels& panels = Gui->LiveViews().Panels();
    ASSERT_TRUE(WaitFor([&] { return panels.Find(ShortTrim) && panels.Find(ShortTrim)->isVisible(); }));
    Gui->ActivatePage(Gui->tbsOscyloskop);
    EXPECT_TRUE(panels.Find(ShortTrim)->Bar()->isVisible());

    // The PIDs shown anew while the page shows, as a module's reply to a
    // changed selection brings them: of the PIDs only the fuel trims have
    // traces.
    const std::vector<int> shown = Gui->LiveViews().ShownPids();
    Gui->LiveViews().ShowPids({ Speed });
    ASSERT_EQ(panels.Find(ShortTrim), nullptr);
    Gui->LiveViews().ShowPids(shown);
    ASSERT_NE(panels.Find(ShortTrim), nullptr);
    EXPECT_TRUE(panels.Find(ShortTrim)->Bar()->isVisible());
    EXPECT_FALSE(panels.Find(Speed)->Bar()->isVisible());
}

TEST_F(ObdPageOnPty, ChoosingTheEcuByHandOpensItsAddressInTheProtocolWindow)
{
    Module.Settings[EcuByHandAddress] = 0;
    ScriptedDialogs dialogs;
    ChooseTheModule(dialogs);
    Connect();
    ASSERT_TRUE(WaitFor([&] { return Model().Obd().Level() > 3 && Model().Obd().Module().SessionState() == 4; }));
    TFrmProtokolOBD& protocol = *Gui->FrmProtokolOBD;
    protocol.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&protocol));
    EXPECT_FALSE(protocol.edtAdresECU->isEnabled()) << "the ECU is found, not chosen by hand";

    // Picks the next item of a setting's list as a user would; its value.
    auto next = [&](int Address) {
        Vcl::Morvctrls::TKontrolkaNastaw* editor = Gui->SettingEditors().Find(Address);
        EXPECT_NE(editor, nullptr) << Address;
        for (QWidget* up = editor; up; up = up->parentWidget())
            if (auto* tab = dynamic_cast<TTabSheet*>(up))
                tab->PageControl()->SetActivePage(tab);
        EXPECT_TRUE(editor->List()->isEnabled()) << Address;
        QTest::keyClick(editor->List()->ComboBox(), Qt::Key_Down);
        return editor->Value();
    };
    EXPECT_EQ(next(EcuByHandAddress), 1);
    EXPECT_TRUE(protocol.edtAdresECU->isEnabled());
    EXPECT_TRUE(protocol.spdbtnZapiszAdresECU->isEnabled());
}

TEST(ObdProtocolEdits, AnEditReadsItsLeadingHexDigits)
{
    const struct {
        const char* Text;
        int MaxDigits;
        std::optional<std::uint32_t> Value;
    } cases[] = { { "7", 2, 7 }, { "7e8", 2, 0x7E }, { "7e8", 0, 0x7E8 }, { " 0C", 2, 0x0C }, { "zz", 2, std::nullopt },
        { "", 0, std::nullopt }, { "1g", 2, 1 }, { "FFFFFFFF", 0, 0xFFFFFFFF } };
    for (const auto& c : cases)
        EXPECT_EQ(TObdProtocolEdits::ScanHex(QString::fromLatin1(c.Text), c.MaxDigits), c.Value) << c.Text;
}

} // namespace
