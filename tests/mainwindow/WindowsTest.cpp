// What the construction leaves, the splash, and how secondary windows open.
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TFrmWartosciOBD.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "pages/TSplashForm.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/MenuClicks.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <tuple>

namespace {

using Windows = GuiFixture;

// These checks only read what the fixture's window looks like once it is built. A deliberate
// change to the start layout has to be repeated here.
TEST_F(Windows, TheConstructionLeavesTheStartLayout)
{
    EXPECT_TRUE(Gui->pnlBoczny->Visible());
    EXPECT_FALSE(Gui->tbsCentralkaCyfrowa->TabVisible());
    EXPECT_FALSE(Gui->tbsWyborParametrow->TabVisible());
    // The colour is compared as one exact number, so a change to either the base colour or the
    // amount of darkening alters it.
    EXPECT_EQ(Gui->pnlTytulStan->Color(), 11224593) << "title bars are darkened";
    EXPECT_EQ(Gui->Constraints().MinWidth, 810);
    EXPECT_EQ(Gui->Constraints().MinHeight, 600);
    EXPECT_TRUE(Gui->KeyPreview());
}

TEST_F(Windows, TheModelDrivesADigitalPanelBeforeTheOptionsAreRead)
{
    // A window of the test's own, read straight after its constructor, so nothing done to the
    // fixture's window can have set the value.
    TFrmGui fresh(nullptr);
    EXPECT_EQ(fresh.Controller()->DigitalSwitchPanel, 1);
}

TEST_F(Windows, TheSplashShowsItsPictureAndGoesWithTheWindow)
{
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_TRUE(SplashForm->isVisible());
    EXPECT_EQ(SplashForm->size(), QSize(320, 240));
    // The address is kept because SplashForm is a shared pointer that a second window's
    // construction could replace. Comparing addresses tells reuse from a new splash of the same
    // size.
    TSplashForm* splash = SplashForm;
    {
        TFrmGui second(nullptr);
        EXPECT_EQ(SplashForm, splash) << "a second window reuses the splash";
    }
    // Destroying the window here, ahead of the fixture's teardown, lets the test see the shared
    // pointer go back to null rather than keep pointing at a deleted form. Gui is empty from this
    // line on.
    Gui.reset();
    EXPECT_EQ(SplashForm, nullptr);
}

TEST_F(Windows, ASplashPictureThatDoesNotLoadLeavesItEmpty)
{
    TSplashForm splash(nullptr);
    // Both refusals are made on the same form, and only then is it asked for a picture, so neither
    // failed load may leave anything behind.
    EXPECT_FALSE(splash.LoadPicture(5016)) << "a PNG is no JPEG";
    EXPECT_FALSE(splash.LoadPicture(1)) << "no such picture";
    EXPECT_FALSE(splash.HasPicture());
}

// Where the white of a mask lies, as fractions of the picture's side.
QPointF Centroid(const QImage& Mask)
{
    // Sums each pixel's position weighted by its brightness. Dividing by the total weight gives
    // the centre in pixels, and dividing that by the side makes masks of different sizes
    // comparable.
    double x = 0, y = 0, weight = 0;
    for (int row = 0; row < Mask.height(); ++row)
        for (int column = 0; column < Mask.width(); ++column) {
            // One channel is enough for a grey mask, where red, green and blue are equal.
            const int v = qRed(Mask.pixel(column, row));
            x += v * column, y += v * row, weight += v;
        }
    // An all-black mask would divide by zero, so it yields (-1, -1), which fails the position
    // checks below. Pixels count from 0, so an evenly white mask 96 wide gives 47.5 / 96 = 0.495,
    // still within the 0.01 allowed around the middle.
    return weight == 0 ? QPointF(-1, -1) : QPointF(x / weight / Mask.width(), y / weight / Mask.height());
}

TEST_F(Windows, TheSwitchPanelLayersLieWhereThePanelHasItsParts)
{
    // The counts are asserted first because the loop below indexes the layers directly, up to [10]
    // in the larger set.
    ASSERT_EQ(Gui->SwitchPanelImages().Pictures().size(), 6u);
    ASSERT_EQ(Gui->SwitchPanelLedImages().Pictures().size(), 11u);
    // Both sets share one order: layer 1 is the button and layers 2 to 5 are the LEDs. Only the
    // set of 11 also has highlights, in layers 7 to 10, each five places after its LED.
    for (const auto& [layers, side, count] : { std::tuple{ &Gui->SwitchPanelImages().Pictures(), 96, 6 },
             std::tuple{ &Gui->SwitchPanelLedImages().Pictures(), 256, 11 } }) {
        SCOPED_TRACE(side);
        for (const auto& layer : *layers)
            EXPECT_EQ(layer->Image().size(), QSize(side, side));
        const QPointF button = Centroid((*layers)[1]->Image());
        EXPECT_NEAR(button.x(), 0.5, 0.01);
        EXPECT_NEAR(button.y(), 0.5, 0.01);
        // Starts at the left edge and moves to each LED in turn, so every LED must lie further
        // right than the one before.
        double left = 0;
        for (int led = 2; led <= 5; ++led) {
            const QPointF place = Centroid((*layers)[led]->Image());
            EXPECT_GT(place.y(), 0.55) << "on the lower arc";
            EXPECT_GT(place.x(), left) << "left to right";
            left = place.x();
            if (count == 11) {
                // The distance is the horizontal plus the vertical offset as fractions of the
                // side. At 256 pixels, 0.02 allows about 5 pixels in all.
                EXPECT_NEAR((Centroid((*layers)[led + 5]->Image()) - place).manhattanLength(), 0, 0.02)
                    << "the highlight rings the LED";
            }
        }
    }
}

TEST_F(Windows, HistoryColumnsFollowTheScreensResolutionAndKeepTheirHeadingsWhole)
{
    TFrmPGKomunikaty& history = *Gui->MessageHistoryWindow();
    Reveal(Gui->btnHistoriaKomunikatow);
    QTest::mouseClick(Gui->btnHistoriaKomunikatow, Qt::LeftButton, {}, Gui->btnHistoriaKomunikatow->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    const TAdvStringGrid& grid = *history.sgridHistoriaKomunikatow;
    // The headings come while the window is open; in a font wider than the
    // one the widths were chosen for, none of them is cut.
    Gui->RefreshMessageHistoryGrid();
    // The header's size hint comes from the font in use, so the check holds on machines with
    // different fonts.
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(grid.ColWidths(column), grid.Table()->horizontalHeader()->sectionSizeHint(column))
            << grid.Cells(column, 0).toStdString();
    // A fixed resolution is passed in, so the widths expected below do not depend on the screen
    // the test runs on.
    history.LayoutColumns(144);
    EXPECT_EQ(grid.ColWidths(0), 60);
    EXPECT_EQ(grid.ColWidths(1), 180);
    EXPECT_EQ(grid.ColWidths(3), 150);
    // Column 2 takes what the fixed columns and a margin of 25 leave over: a grid 800 wide would
    // give it 800 - 390 - 25 = 385.
    EXPECT_EQ(grid.ColWidths(2), grid.Width() - 60 - 180 - 150 - 25);
}

TEST_F(Windows, EscapeClosesTheHistoryWindow)
{
    TFrmPGKomunikaty& history = *Gui->MessageHistoryWindow();
    Reveal(Gui->btnHistoriaKomunikatow);
    QTest::mouseClick(Gui->btnHistoriaKomunikatow, Qt::LeftButton, {}, Gui->btnHistoriaKomunikatow->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    QTest::keyClick(&history, Qt::Key_Escape);
    // The wait returns as soon as the window is hidden; the 30 seconds are only the limit for a
    // slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history.isVisible(); }, 30000));
}

TEST_F(Windows, CloseAllWindowsClosesEveryChildWindowAndTheObdChoice)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // The OBD values window is the application's, made at its start.
    TFrmWartosciOBD values(nullptr);
    // Must be set before the table below is built, because the table copies the pointer's value.
    FrmWartosciOBD = &values;
    const std::vector<std::pair<const char*, TForm*>> windows = {
        { "engine speed filter", Gui->FrmFiltrObrotow },
        { "injection type", Gui->FrmTypWtrysku },
        { "gas injectors", Gui->GasInjectors().Window() },
        { "gas level", Gui->SwitchPanelViews().GasLevel().Window() },
        { "switch sound", Gui->FrmDzwiekPrzelaczenia },
        { "switch delay", Gui->FrmOpoznieniePrzelaczenia },
        { "quick start", Gui->FrmSzybkiStart },
        { "adaptation", Gui->FrmAdaptacja },
        { "change history", Gui->ChangeHistory().Window() },
        { "message history", Gui->MessageHistoryWindow() },
        { "calibration start", Gui->FrmKalibracjaStart },
        { "engine type", Gui->FrmTypSilnika },
        { "oscilloscope", Gui->FrmOscyloskop },
        { "trace settings", Gui->FrmUstawieniaWykresu },
        { "setting help", Gui->FrmNastawaPomoc },
        { "support report", &Gui->SupportReport().Form() },
        { "injector heating", Gui->FrmPodrzewanieWtryskiwaczy },
        { "operating log", Gui->OperatingLog().Window() },
        { "acceleration", Gui->FrmOpcjePrzyspieszenia },
        { "settings upload", Gui->FrmWgrywanieUstawienPostep },
        { "OBD protocol", Gui->FrmProtokolOBD },
        { "OBD values", FrmWartosciOBD },
        { "petrol injections", Gui->FrmDotryskiBenzynowe },
        { "OBD choice", Gui->FrmSposobObslugiObd },
    };
    // Every window is opened before the menu item is clicked, so a single click has to close them
    // all. Checking that each one is visible keeps the later hidden check from passing on a window
    // that never opened.
    for (const auto& [name, window] : windows) {
        ASSERT_NE(window, nullptr) << name;
        window->Show();
        EXPECT_TRUE(window->isVisible()) << name;
    }
    MenuClicks::Click(Gui->Zamknijwszystkieotwarteokna1);
    for (const auto& [name, window] : windows)
        EXPECT_FALSE(window->isVisible()) << name;
    // The window is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    FrmWartosciOBD = nullptr;
}

TEST_F(Windows, AChildWindowOpensInsideTheWorkArea)
{
    TFrmPGKomunikaty& history = *Gui->MessageHistoryWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    history.resize(300, 200);
    // Puts the corner 100 pixels from the right edge and 50 from the bottom, so a 300 by 200
    // window hangs about 200 pixels over one and 150 over the other.
    history.move(area.right() - 100, area.bottom() - 50);
    Gui->ShowChildWindow(&history, true, poDesigned, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    // The frame, not just the contents, must fit. The window manager may place it late, hence the
    // polling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(history.frameGeometry()); }, 30000))
        << "inside the work area";
    // The window is moved into the area, not shrunk to fit.
    EXPECT_EQ(history.size(), QSize(300, 200));
    Gui->ShowChildWindow(&history, false, poDesigned, false);
    EXPECT_FALSE(history.isVisible());

    // Both states are set at once: opening must drop the minimised flag and keep the maximised
    // one.
    history.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    Gui->ShowChildWindow(&history, true, poDesigned, false);
    EXPECT_EQ(history.windowState(), Qt::WindowMaximized) << "a minimised window comes back maximised";

    // One minimised off the work area comes back normal and inside it.
    history.setWindowState(Qt::WindowNoState);
    // The move comes before minimising, so the position to be restored is the one off the work
    // area.
    history.move(area.right() - 100, area.bottom() - 50);
    history.setWindowState(Qt::WindowMinimized);
    Gui->ShowChildWindow(&history, true, poDesigned, false);
    EXPECT_EQ(history.windowState(), Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(history.frameGeometry()); }, 30000))
        << "inside the work area";
}

} // namespace
