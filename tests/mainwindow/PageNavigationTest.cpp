// Pages by tabs, tiles and hot keys; the side panel, the layout on idle, the
// tab colours on screen and the administrator's key.
#include "controller/TSterownik.h"
#include "controls/TMyButton.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/THotKeys.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TSidePanel.h"
#include "mainwindow/TTileMenu.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmKalibracjaStart.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/VirtualKeys.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace {

// Drives the main window with simulated clicks and key presses and checks which page, panel or
// wizard step results. Controller states are faked by writing to Model() and, where the window
// must react, raising the matching event. Page changes are checked right after the input, but
// layout runs at an idle moment, so size checks first wait until LayoutPending() is false. A key
// press and its release are sent separately, because a key that was not released counts as held
// and does not open its page again.
class PageNavigation : public GuiFixture {
protected:
    // The base set-up comes first because it provides Gui. The fixed size gives the layout tests a
    // known start, and the wait matters because visibility and focus checks need a window that is
    // really on screen. If the wait fails, the test body does not run.
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }
    // Sends the press alone. A test that wants a second press to count has to call Release in
    // between.
    void Key(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyPress(Gui.get(), static_cast<Qt::Key>(QtKey), Modifiers);
    }
    void Release(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyRelease(Gui.get(), static_cast<Qt::Key>(QtKey), Modifiers);
    }
    // Copies the current options, changes one entry and applies the whole set, so keys given to
    // other pages by earlier calls stay. Page indexes the array of 11 hot keys and must lie
    // between 0 and 10.
    void SetHotKey(int Page, std::uint32_t Code)
    {
        TProgramOptions options = Gui->ProgramOptions();
        options.HotKeys[static_cast<std::size_t>(Page)] = static_cast<std::int32_t>(Code);
        Gui->ApplyProgramOptions(options);
    }
    TPageViews& Views() { return Gui->PageViews(); }
};

TEST_F(PageNavigation, ActivationIsRefusedForHiddenTabsAndDuringACalibration)
{
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsBledy));
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsBledy);
    EXPECT_TRUE(Gui->IsPageActive(Gui->tbsBledy));

    // A refusal has two sides: the call returns false, and the page shown before stays active.
    EXPECT_FALSE(Gui->ActivatePage(Gui->tbsCentralkaCyfrowa)) << "its tab is hidden";
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsBledy);

    // The flag is set straight in the model, with no event raised. The same click on tab 4 is
    // refused while it is true and opens the map once it is false, so the flag alone makes the
    // difference.
    Model().Calibration.Calibrating = true;
    EXPECT_FALSE(Gui->ActivatePage(Gui->tbsMapa));
    // A click on another tab is refused as well.
    QTabBar* tabs = Gui->PageControlMain->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsBledy);
    Model().Calibration.Calibrating = false;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsMapa);
}

TEST_F(PageNavigation, TheTileViewShowsOnePageAtATime)
{
    MenuClicks::Click(Gui->menuFullScreenView);
    ASSERT_TRUE(Gui->FullScreen());
    ASSERT_TRUE(Views().TileView());
    EXPECT_FALSE(Gui->PageControlMain->isVisible());
    TTileMenu& tiles = Views().Tiles();
    ASSERT_TRUE(tiles.Grid()->isVisible());
    // Eleven pages have tabs: the wizard to the controller, firmware and no
    // switch panel, no parameter selection.
    EXPECT_TRUE(tiles.Button(9)->isVisible());
    EXPECT_FALSE(tiles.Button(10)->isVisible());

    QTest::mouseClick(tiles.Button(6), Qt::LeftButton);
    // The sheet itself is moved out of the page control into the full-size area; it is not a copy.
    // That is why the parent is checked here and again after leaving the page.
    EXPECT_EQ(Gui->tbsBledy->Parent(), Views().TabFull());
    EXPECT_TRUE(Gui->tbsBledy->isVisible());
    EXPECT_FALSE(tiles.Grid()->isVisible());
    EXPECT_TRUE(Views().TitleBar()->isVisible());
    EXPECT_EQ(Views().Title()->Caption(), Gui->tbsBledy->Caption());
    EXPECT_TRUE(Gui->IsPageActive(Gui->tbsBledy));
    EXPECT_FALSE(Gui->IsPageActive(Gui->tbsMapa));
    // The Previous and Next buttons carry the tag of the page they lead to, so the neighbours can
    // be checked without clicking.
    EXPECT_EQ(Views().Previous()->Tag(), Gui->tbsOscyloskop->Tag());
    EXPECT_EQ(Views().Next()->Tag(), Gui->tbsOBD->Tag());
    // The page's picture stands beside the title, as large as the title is high.
    TImage* picture = Views().Picture();
    EXPECT_EQ(picture->Tag(), Gui->tbsBledy->ImageIndex());
    ASSERT_TRUE(picture->isVisible());
    ASSERT_NE(picture->Picture().Graphic(), nullptr);
    EXPECT_EQ(picture->Height(), Views().Title()->Height());
    const QImage drawn = picture->Picture().Graphic()->Image();
    // The corner pixel stands for the background. The loop walks along the middle row until a
    // pixel differs, so a picture filled with one colour fails.
    const QRgb background = drawn.pixel(0, 0);
    bool iconDrawn = false;
    for (int x = 0; x < drawn.width() && !iconDrawn; ++x)
        iconDrawn = drawn.pixel(x, drawn.height() / 2) != background;
    EXPECT_TRUE(iconDrawn) << "the icon is drawn across the middle";

    // ">>" goes on; the page shown before returns to the page control.
    QTest::mouseClick(Views().Next(), Qt::LeftButton);
    EXPECT_EQ(Gui->tbsOBD->Parent(), Views().TabFull());
    EXPECT_EQ(Gui->tbsBledy->Parent(), Gui->PageControlMain);
    EXPECT_TRUE(Gui->tbsBledy->TabVisible());

    // Going back to the tiles must also return the shown sheet to the page control, or its tab
    // would be missing later.
    QTest::mouseClick(Views().Back(), Qt::LeftButton);
    EXPECT_TRUE(tiles.Grid()->isVisible());
    EXPECT_FALSE(Views().TitleBar()->isVisible());
    EXPECT_EQ(Gui->tbsOBD->Parent(), Gui->PageControlMain);

    // A page can also be opened by code while the tiles are showing. It is left open on purpose,
    // so that leaving full screen has a sheet to hand back.
    Gui->ActivatePage(Gui->tbsFirmware);
    EXPECT_FALSE(Views().Next()->isVisible()) << "no page with a tab after the firmware";
    MenuClicks::Click(Gui->menuFullScreenView);
    EXPECT_FALSE(Gui->FullScreen());
    EXPECT_TRUE(Gui->PageControlMain->isVisible());
    EXPECT_FALSE(Views().TabFull()->isVisible());
    EXPECT_EQ(Gui->tbsFirmware->Parent(), Gui->PageControlMain);
    // Moving sheets between parents must not cost them their tabs once the normal view is back.
    for (TTabSheet* page : { Gui->tbsWizard, Gui->tbsBledy, Gui->tbsOBD, Gui->tbsFirmware })
        EXPECT_TRUE(page->TabVisible()) << page->Name().toStdString();
}

TEST_F(PageNavigation, FullScreenCoversTheScreenAndComesBack)
{
    const QRect before = Gui->geometry();
    MenuClicks::Click(Gui->menuFullScreenView);
    EXPECT_TRUE(Gui->windowFlags() & Qt::FramelessWindowHint);
    // The window flag changes at once, but the window system may apply the new geometry later, so
    // the size is waited for and not compared directly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->geometry() == Gui->screen()->geometry(); }, 30000));
    MenuClicks::Click(Gui->menuFullScreenView);
    EXPECT_FALSE(Gui->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->geometry() == before; }, 30000));
    EXPECT_TRUE(Gui->isVisible());
}

TEST_F(PageNavigation, TheSidePanelCollapsesToItsButton)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    TSidePanel& side = Gui->SidePanel();
    // Taken before the panel collapses, so both width checks below use the same base.
    const int client = Gui->contentsRect().width();
    ASSERT_FALSE(side.Hidden());
    EXPECT_EQ(Gui->pnlPokazUkryjPanelBoczny->Caption(), QStringLiteral("<"));
    // Integer arithmetic: a client width of 1024 gives 1024 * 17 / 60 = 290.
    EXPECT_EQ(Gui->pnlBoczny->Width(), client * 17 / 60);
    // The geometry noted next is compared after the panel has been collapsed and shown again, so
    // it must come from a finished layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    const QRect status = Gui->pnlStanPolaczenia->geometry();

    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    EXPECT_TRUE(side.Hidden());
    EXPECT_EQ(Gui->pnlPokazUkryjPanelBoczny->Caption(), QStringLiteral(">"));
    // Collapsed, the strip is exactly as wide as its button, which must stay reachable to open the
    // panel again.
    EXPECT_EQ(Gui->pnlBoczny->Width(), Gui->pnlPokazUkryjPanelBoczny->Width());
    EXPECT_FALSE(Gui->pnlStanPolaczenia->isVisible());
    EXPECT_TRUE(Gui->LayoutPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));

    // A connection shows the status panels while the panel is collapsed:
    // the strip keeps its button alone until the panel shows again.
    side.SetChildVisible(Gui->pnlTrybPracy, true);
    // These requests arrive while the panel is collapsed. They must not show anything yet, but
    // they take part in the order checked once the panel is open again.
    side.SetChildVisible(Gui->pnlStanStacyjki, true);
    EXPECT_FALSE(Gui->pnlTrybPracy->isVisible());
    EXPECT_FALSE(Gui->pnlStanStacyjki->isVisible());

    // Shown again, the panel's contents take their whole width again, in
    // their order.
    QTest::mouseClick(Gui->pnlPokazUkryjPanelBoczny, Qt::LeftButton);
    EXPECT_FALSE(side.Hidden());
    EXPECT_TRUE(Gui->pnlStanPolaczenia->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    EXPECT_EQ(Gui->pnlBoczny->Width(), client * 17 / 60);
    EXPECT_EQ(Gui->pnlStanPolaczenia->geometry(), status);
    // Hiding and showing aligned panels can change their order, so the tops are compared from the
    // title downwards.
    EXPECT_LT(Gui->pnlTytulStan->Top(), Gui->pnlStanPolaczenia->Top());
    EXPECT_LT(Gui->pnlStanPolaczenia->Top(), Gui->pnlStanStacyjki->Top());
    EXPECT_LT(Gui->pnlStanStacyjki->Top(), Gui->pnlTrybPracy->Top());
}

TEST_F(PageNavigation, ManyLayoutRequestsMakeOneLayoutAtTheNextIdleMoment)
{
    // A layout still pending from the set-up would overwrite the marker height set next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    // A marker the layout cannot produce, since its smallest font height is 10. While it reads 3,
    // no layout has run.
    Gui->pnlGlowny->Font()->SetHeight(3);
    for (int i = 0; i < 5; ++i)
        Gui->RequestLayout();
    EXPECT_TRUE(Gui->LayoutPending());
    EXPECT_EQ(Gui->pnlGlowny->Font()->Height(), 3) << "nothing before the idle moment";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    const QRect area = Gui->pnlGlowny->contentsRect();
    // The font height is a 36th of the shorter side, but at least 10: a side of 540 gives 15,
    // while 300 would give 8 and is raised to 10.
    EXPECT_EQ(Gui->pnlGlowny->Font()->Height(), std::max(10, std::min(area.width(), area.height()) / 36));

    // A bigger window gets bigger fonts once it is idle again.
    Gui->resize(1600, 1200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->pnlGlowny->Font()->Height() > 15; }, 30000));
}

TEST_F(PageNavigation, HotKeysOpenTheirPagesOncePerPress)
{
    // VK_F1 + 4 is F5. Pages 6 and 8 share the key on purpose, and the lower index must win.
    SetHotKey(6, VK_F1 + 4);
    SetHotKey(4, THotKeys::CtrlBit | THotKeys::ShiftBit | 'M');
    SetHotKey(8, VK_F1 + 4);
    Key(Qt::Key_F5);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsBledy) << "the first page with the key";

    // Leaving the page makes a second opening visible. F5 has not been released, so the next press
    // must count as auto-repeat and change nothing.
    Gui->ActivatePage(Gui->tbsWizard);
    Key(Qt::Key_F5);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsWizard) << "still held: auto-repeat";
    Release(Qt::Key_F5);
    Key(Qt::Key_F5);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsBledy);
    Release(Qt::Key_F5);

    Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsMapa);
    Release(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);

    // Held while the window was left: pressing again counts.
    Gui->ActivatePage(Gui->tbsWizard);
    // F5 stays down from here on. The page it opened is left again, so that the press after the
    // focus change has something to show.
    Key(Qt::Key_F5);
    Gui->ActivatePage(Gui->tbsWizard);
    Gui->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
    QWidget other;
    other.show();
    other.activateWindow();
    // The release of a held key would go to the other window, and the main window would not see
    // it. Losing activation therefore has to clear the held keys, or F5 would stay blocked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->isActiveWindow(); }, 30000));
    EXPECT_FALSE(Gui->HotKeys().Held(VK_F1 + 4));
    Key(Qt::Key_F5);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsBledy);
    Release(Qt::Key_F5);

    // Refused while connecting.
    Gui->ActivatePage(Gui->tbsWizard);
    // The key is free and assigned, so the connecting mode is the one thing that can keep the
    // wizard page open here.
    Gui->SetConnectingMode(true);
    Key(Qt::Key_F5);
    Release(Qt::Key_F5);
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsWizard);
    Gui->SetConnectingMode(false);
}

TEST_F(PageNavigation, AltArrowsWorkTheWizardsButtons)
{
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    // The call takes a starting page and a direction: 8 and +1 lead to page 9, the calibration
    // step.
    Gui->ShowWizardPage(8, +1);
    ASSERT_TRUE(Gui->Wizard().NextStartsCalibration());
    // Press and release go together, so that the second Right below is a new press and not a held
    // key.
    const auto altArrow = [this](Qt::Key Arrow) {
        Key(Arrow, Qt::AltModifier);
        Release(Arrow, Qt::AltModifier);
    };
    altArrow(Qt::Key_Left);
    EXPECT_EQ(Gui->Wizard().Page(), 8);
    altArrow(Qt::Key_Right);
    EXPECT_EQ(Gui->Wizard().Page(), 9);
    // Arriving on the calibration page must not start anything; it takes one more Next from there.
    EXPECT_FALSE(Gui->FrmKalibracjaStart->isVisible());
    altArrow(Qt::Key_Right);
    EXPECT_TRUE(Gui->FrmKalibracjaStart->isVisible()) << "Next on the calibration page starts the calibration";
}

TEST_F(PageNavigation, CtrlDShowsTheSwitchPanelsSerialWithItsFirmwareDateOnItsPage)
{
    const QByteArray serial("  VUSK-0042\0\0\0");
    // The serial starts at byte 11 of the block. Its two leading spaces must not appear in the
    // caption.
    std::copy(serial.begin(), serial.end(), Model().SwitchPanel().Info.begin() + 11);
    // These three bytes are year, month and day: 24, 5, 9 is shown as 2024-05-09, with the year
    // counted from 2000 and the others padded to two digits.
    Model().SwitchPanel().Identity[5] = 24;
    Model().SwitchPanel().Identity[6] = 5;
    Model().SwitchPanel().Identity[7] = 9;
    // The switch panel's tab is hidden at first, and ActivatePage refuses a page with a hidden
    // tab.
    Gui->PageViews().SetPageTabVisible(Gui->tbsCentralkaCyfrowa, true);

    Key(Qt::Key_D, Qt::ControlModifier);
    Release(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(Gui->infoCentralkiNumerSeryjny->Caption().isEmpty()) << "only on the switch panel's page";

    // Opening the page fills in the serial alone; the date is added by the key press that follows.
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsCentralkaCyfrowa));
    EXPECT_EQ(Gui->infoCentralkiNumerSeryjny->Caption(), QStringLiteral("VUSK-0042")) << "shown with the page";
    Key(Qt::Key_D, Qt::ControlModifier);
    Release(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Gui->infoCentralkiNumerSeryjny->Caption(), QStringLiteral("VUSK-0042 (2024-05-09)"));
}

TEST_F(PageNavigation, TheConnectionPanelConnectsAndExitCloses)
{
    ScriptedDialogs dialogs;
    // No port was ever chosen: a click tells so, as the connect command does.
    Reveal(Gui->pnlStanPolaczenia);
    QTest::mouseClick(Gui->pnlStanPolaczenia, Qt::LeftButton, {}, Gui->pnlStanPolaczenia->rect().center());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONWARNING);

    // Refusal is tried first, because after the accepted question the window is closed and there
    // is nothing left to ask.
    dialogs.Answer(IDCANCEL);
    MenuClicks::Click(Gui->menuZakoncz);
    EXPECT_TRUE(Gui->isVisible()) << "the close question was refused";
    dialogs.Answer(IDOK);
    MenuClicks::Click(Gui->menuZakoncz);
    EXPECT_FALSE(Gui->isVisible());
}

TEST_F(PageNavigation, AltF9EntersAdministratorModeOnlyWithThePassword)
{
    int asked = 0;
    std::optional<QString> answer;
    // Replaces the password prompt, so no window opens. The answer is captured by reference and
    // changes with each case; no value stands for a cancelled prompt.
    Gui->AskAdminPassword = [&] {
        ++asked;
        return answer;
    };
    struct Case {
        std::optional<QString> typed;
        bool admin;
    };
    // The refused entries come first, because the mode stays on once it is entered. The second
    // entry differs from the accepted one only in upper and lower case, so the comparison must be
    // case-sensitive.
    const Case cases[]
        = { { std::nullopt, false }, { QStringLiteral("vk7#pr2q"), false }, { QStringLiteral("Vk7#pR2q"), true } };
    for (const Case& c : cases) {
        answer = c.typed;
        Key(Qt::Key_F9, Qt::AltModifier);
        // Without the release the next case would be taken as auto-repeat and the prompt would not
        // be asked for again.
        Release(Qt::Key_F9, Qt::AltModifier);
        EXPECT_EQ(Gui->menuAdministracja->Visible(), c.admin) << c.typed.value_or("cancelled").toStdString();
        EXPECT_EQ(Gui->FindComponent(QStringLiteral("FrmAdministracja")) != nullptr, c.admin)
            << "the service window opens with the mode";
    }
    EXPECT_EQ(asked, 3);
    // Ctrl held along with Alt makes it another combination, so the counter must stay at 3.
    Key(Qt::Key_F9, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(asked, 3) << "only Alt alone";
}

TEST_F(PageNavigation, AHotKeyTypedInAnEditOpensItsWindowOnceThoughTheWindowTookTheFocus)
{
    Reveal(Gui->edtImieNazwisko);
    Gui->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Gui.get()));
    QLineEdit* edit = Gui->edtImieNazwisko->LineEdit();
    edit->setFocus();
    int asked = 0;
    // The prompt is a window of its own: the main window loses the focus
    // while the user types the password.
    Gui->AskAdminPassword = [&]() -> std::optional<QString> {
        ++asked;
        QWidget prompt;
        prompt.show();
        prompt.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&prompt));
        return std::nullopt;
    };
    // The key goes to the edit and can travel on to the window around it. If that second arrival
    // counted as a new press, the prompt would open twice.
    QTest::keyPress(edit, Qt::Key_F9, Qt::AltModifier);
    EXPECT_EQ(asked, 1);
}

TEST_F(PageNavigation, TheWizardsCalibrationStepHoldsTheCalibrationControls)
{
    QTabBar* tabs = Gui->PageControlMain->TabBar();
    const auto clickTab = [tabs](const TTabSheet* Page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Page->PageIndex()).center());
    };
    // Being visible is not enough: the control must also sit inside the given page, since the
    // calibration controls move between two places.
    const auto on = [](const QWidget* Control, const QWidget* Page) {
        return Control->isVisible() && Page->isAncestorOf(Control);
    };
    QWidget* step = Gui->Wizard().Table()[TWizardNavigator::CalibrationPage].Window;
    // The wizard is the page the window opens on; the user walks to its calibration step.
    ASSERT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsWizard);
    QWidget* next = Gui->WizardView().Next();
    // Walks by real clicks and stops on the calibration step. One more click there would start the
    // calibration.
    while (Gui->Wizard().Page() < TWizardNavigator::CalibrationPage)
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_TRUE(on(Gui->btnStartKalibracja, step));

    // There is one set of controls, so whichever page is opened has to fetch them: the calibration
    // page here, the wizard step again below.
    clickTab(Gui->tbsKalibracja);
    EXPECT_TRUE(on(Gui->btnStartKalibracja, Gui->tbsKalibracja));
    clickTab(Gui->tbsWizard);
    EXPECT_TRUE(on(Gui->btnStartKalibracja, step));

    // Next starts the calibration where the user stands.
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_TRUE(Gui->FrmKalibracjaStart->isVisible());
    EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsWizard);
    EXPECT_EQ(Gui->Wizard().Page(), TWizardNavigator::CalibrationPage);
    Gui->FrmKalibracjaStart->Close();
}

TEST_F(PageNavigation, TheWizardPageShowsItsPagesListButtonsAndStep)
{
    TWizardNavigator& wizard = Gui->Wizard();
    TWizardView& view = Gui->WizardView();
    // Each wizard page gets a plain panel whose caption shows up in the page list. The panels
    // start without a parent and are expected to be placed in the view's page area.
    for (int page = 0; page < static_cast<int>(wizard.Table().size()); ++page) {
        auto* window = new TPanel(nullptr);
        window->SetCaption(QStringLiteral("Page %1").arg(page));
        wizard.Table()[static_cast<std::size_t>(page)].Window = window;
    }
    Gui->ActivatePage(Gui->tbsWizard);
    // The start page is not one of the numbered steps, so it has no Back button, step text or
    // list.
    Gui->ShowWizardPage(0, 0);
    EXPECT_FALSE(view.Back()->isVisible());
    EXPECT_FALSE(view.Step()->isVisible());
    EXPECT_FALSE(view.PageList()->isVisible());
    EXPECT_EQ(view.Next()->Caption(), QStringLiteral("Далее >>"));

    // What the view must show after an action. An empty step text means that the label is hidden;
    // listed is the number of entries in the page list.
    struct Step {
        const char* action;
        std::function<void()> act;
        int page;
        QString step;
        int listed;
        bool detected, hint, nextEnabled;
    };
    const auto next = [&](int Times) {
        for (int click = 0; click < Times; ++click)
            QTest::mouseClick(view.Next(), Qt::LeftButton);
    };
    // The steps build on each other and cannot be reordered. From page 1 two clicks lead to 3 and
    // six more to 9. With the adaptation page off, the total drops from 10 to 9, Next goes from 9
    // straight to 11, and Back returns from 11 to 9.
    const std::vector<Step> steps{
        { "next", [&] { next(1); }, 1, "1 / 10", 10, false, false, true },
        { "the adaptation page goes",
            [&] {
                wizard.SetEnabled(TWizardNavigator::AdaptationPage, false);
                next(2);
            },
            3, "3 / 9", 9, true, true, true },
        { "the calibration page", [&] { next(6); }, 9, "9 / 9", 9, false, false, true },
        // No controller here to start one: the window is told that one runs,
        // as after a start. The start by the user, from this step against a
        // controller, is CalibrationStart's.
        { "a running calibration locks Next",
            [&] {
                Model().Calibration.Calibrating = true;
                Gui->SetCalibrationRunning(true, false);
            },
            9, "9 / 9", 9, false, false, false },
        { "after its success Next goes on to the final page",
            [&] {
                Model().Settings[63] = 0;
                Raise(ceCalibrationLastStep);
                // The window that comes with the last step is closed with its own button before
                // Next is clicked.
                QTest::mouseClick(Gui->FrmKalibracjaPomijanie->btnZamknijOkno->Button(), Qt::LeftButton);
                next(1);
            },
            11, "", 9, false, false, false },
        { "back over the adaptation page", [&] { QTest::mouseClick(view.Back(), Qt::LeftButton); }, 9, "9 / 9", 9,
            false, false, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        // Fatal on purpose: from a wrong page the remaining steps would report misleading
        // failures.
        ASSERT_EQ(wizard.Page(), step.page);
        for (int page = 0; page < static_cast<int>(wizard.Table().size()); ++page) {
            QWidget* window = wizard.Table()[static_cast<std::size_t>(page)].Window;
            EXPECT_EQ(window->parentWidget(), view.PageArea());
            // Exactly one page window may be visible, although all of them share the same area.
            EXPECT_EQ(window->isVisible(), page == step.page) << page;
        }
        EXPECT_TRUE(view.Back()->isVisible());
        EXPECT_EQ(view.Step()->isVisible(), !step.step.isEmpty());
        if (!step.step.isEmpty()) {
            EXPECT_EQ(view.Step()->Caption(), step.step);
        }
        EXPECT_EQ(view.PageList()->Count(), step.listed);
        EXPECT_EQ(view.Detected()->isVisible(), step.detected);
        EXPECT_EQ(view.Hint()->isVisible(), step.hint);
        EXPECT_EQ(view.Next()->Enabled(), step.nextEnabled);
    }
    // The list marks the current page: taller than the others and drawn in
    // the selection's colours.
    TListBox& list = *view.PageList();
    // The start page is not listed, so the item index is the page number less one: page 9 is item
    // 8.
    ASSERT_EQ(list.ItemIndex(), 8);
    EXPECT_EQ(list.Items(8), QStringLiteral("Page 9"));
    const TRect current = list.ItemRect(8);
    const TRect other = list.ItemRect(0);
    EXPECT_GT(current.Height(), other.Height());
    // Rows of different heights must still join without a gap or an overlap.
    EXPECT_EQ(other.Bottom, list.ItemRect(1).Top);
    const QImage shot = list.grab().toImage();
    const QColor highlight = GraphicsColor::ToQColor(ColorToRGB(clHighlight));
    // Sampled close to the right edge and halfway down the row, to hit the row's background and
    // not its text.
    EXPECT_EQ(shot.pixelColor(list.width() - 3, current.Top + current.Height() / 2), highlight);
    EXPECT_NE(shot.pixelColor(list.width() - 3, other.Top + other.Height() / 2), highlight);
}

TEST_F(PageNavigation, AnAvailabilityChangeNeverLeavesTheWizardOnADisabledPage)
{
    TWizardNavigator& wizard = Gui->Wizard();
    QWidget pages;
    for (auto& entry : wizard.Table())
        entry.Window = new QWidget(&pages);
    // Starting from 9 with direction +1 puts the wizard on page 10, the one about to be disabled.
    Gui->ShowWizardPage(9, +1);
    ASSERT_EQ(wizard.Page(), 10);
    // The adaptation setting is no longer available (an archive is viewed, say).
    Model().Nastawy.at(184).Enabled = false;
    // Changing the model alone does not move the wizard; this event makes it look at the
    // availability again. It steps back from 10 to 9.
    Raise(ceSettingsAvailability);
    EXPECT_EQ(wizard.Page(), 9);
    EXPECT_FALSE(wizard.Table()[10].Enabled);
    Model().Nastawy.at(184).Enabled = true;
    Raise(ceSettingsAvailability);
    EXPECT_TRUE(wizard.Table()[10].Enabled);
    EXPECT_EQ(wizard.Page(), 9) << "the wizard stays where it is";
}

TEST_F(PageNavigation, TabsShowTheErrorsInTheirColour)
{
    // Pending events run first, so that a requested repaint is done before the tab bar is grabbed.
    // The pixel lies 4 in from the tab's corner, where the tab's fill shows.
    const auto tabColour = [&](TTabSheet* Page) {
        QCoreApplication::processEvents();
        QTabBar* tabs = Gui->PageControlMain->TabBar();
        const QImage image = tabs->grab().toImage();
        const QRect rect = tabs->tabRect(Page->PageIndex());
        return QColor(image.pixel(rect.left() + 4, rect.top() + 4));
    };
    Gui->ActivatePage(Gui->tbsWizard);
    const QColor plain = tabColour(Gui->tbsBledy);
    // Raised with empty lists, the event must leave the tab in the colour measured before it.
    Raise(ceErrorListsRead);
    EXPECT_EQ(tabColour(Gui->tbsBledy), plain) << "no errors, no warnings";
    Model().ControllerErrors = { TBladSterownika{ 5, 1 } };
    Raise(ceErrorListsRead);
    EXPECT_EQ(tabColour(Gui->tbsBledy), QColor(Qt::yellow)) << "a warning";
    // The warning stays in the list, so this also checks that an error outweighs a warning.
    Model().ControllerErrors.push_back(TBladSterownika{ 1, 1 });
    Raise(ceErrorListsRead);
    EXPECT_EQ(tabColour(Gui->tbsBledy), QColor(0xFB, 0x42, 0x46)) << "an error";
    // The errors are still there, but the active tab does not take their colour.
    Gui->ActivatePage(Gui->tbsBledy);
    EXPECT_EQ(tabColour(Gui->tbsBledy), QColor(Qt::white)) << "the active tab in the window colour";
}

TEST_F(PageNavigation, PagesKeepTheirOwnTitlesInEveryLanguage)
{
    struct Case {
        TTabSheet* page;
        const char* russian;
        const char* ukrainian;
        // clang-format off
    } cases[] = {
        {Gui->tbsWizard, "Мастер настройки", "Майстер налаштування"},
        {Gui->tbsKalibracja, "Калибровка", "Калібрування"},
        {Gui->tbsBledy, "Ошибки", "Помилки"},
        {Gui->tbsOBD, "OBD", "OBD"},
        {Gui->tbsSterownikInformacje, "Контроллер", "Контролер"},
        {Gui->tbsFirmware, "Firmware", "Firmware"},
        {Gui->tbsMapaTabela, "Таблица", "Таблиця"},
        {Gui->tbsMapaKorekty, "Коррекции", "Корекції"},
        {Gui->tbsMapaOBD, "Карта OBD", "Карта OBD"},
        {Gui->tbsObdUstawienia, "Настройки OBD", "Налаштування OBD"},
        {Gui->tbsModulOBD, "Scanner PELM-OBD", "Scanner PELM-OBD"},
        {Gui->tbsKasowanieBledowObd, "Автоматическое удаление ошибок", "Автоматичне видалення помилок"},
    };
    // clang-format on
    for (const int language : { TModulJezyka::LanguageUkrainian, TModulJezyka::LanguageRussian }) {
        ASSERT_TRUE(Gui->LanguageModule()->LoadLanguage(language));
        // Loading a language is followed by translating the whole window; the captions are
        // compared after both.
        Gui->LanguageModule()->TranslateForm(Gui.get());
        for (const Case& c : cases)
            EXPECT_EQ(c.page->Caption(),
                QString::fromUtf8(language == TModulJezyka::LanguageRussian ? c.russian : c.ukrainian))
                << c.page->Name().toStdString();
    }
}

} // namespace
