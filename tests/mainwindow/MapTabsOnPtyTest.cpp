// The map page's tabs across a connection: each identification opens the
// map table, and the table's tab shows the chart whichever tab the user had
// left the page on, without a further click; once the controller falls
// silent, the chart no longer shows where its engine ran as if it still did.
#include "controls/TWykres3D.h"
#include "mainwindow/TMapChart.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/PixelCount.h"
#include "tests/support/SimController.h"
#include "tests/support/car/SimCar.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTest>

namespace {

class MapTabsOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Line.WithController([](SimController& Sim) { SimCar::Install(Sim); });
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        ASSERT_NE(OfferThePtyPort(), nullptr);
    }
    // The user clicks the page's tab in the row that shows it.
    static void ClickTab(TPageControl* Pages, TTabSheet* Page)
    {
        ASSERT_TRUE(Page->TabVisible()) << Page->Name().toStdString();
        int tab = 0;
        for (int index = 0; index < Page->PageIndex(); ++index)
            tab += Pages->Pages(index)->TabVisible() ? 1 : 0;
        QTabBar* row = Pages->TabBarOf(tab);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->tabRect(tab).center());
        ASSERT_EQ(Pages->ActivePage(), Page);
    }
    // The colours of the page's picture: one where nothing is drawn on it.
    static qsizetype Colours(QWidget* Page)
    {
        const QImage picture = Page->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        return colours.size();
    }
    // The pixels in Colour of what the screen shows of the page: the
    // window's last painting, not a fresh one.
    int OnScreen(QWidget* Page, TColor Colour) const
    {
        const QPoint at = Page->mapTo(Gui.get(), QPoint(0, 0));
        const QImage shown
            = Gui->screen()->grabWindow(Gui->winId(), at.x(), at.y(), Page->width(), Page->height()).toImage();
        return PixelsIn(shown, GraphicsColor::ToQColor(Colour).rgb());
    }
};

// The engine's live point on the 2D chart: the cross of its injection time
// and load.
constexpr TColor LiveCross = 160;

TEST_F(MapTabsOnPty, AnIdentificationOpensTheMapTableWithItsChartWhateverTabWasOpen)
{
    MenuClicks::Click(PtyPortItem());
    ASSERT_TRUE(LiveDataFlow());
    for (TTabSheet* left : { Gui->tbsMapaKorekty, Gui->findChild<TTabSheet*>(QStringLiteral("tbsMapa3D")) }) {
        ASSERT_NE(left, nullptr);
        SCOPED_TRACE(left->Name().toStdString());
        ClickTab(Gui->PageControlMain, Gui->tbsMapa);
        ClickTab(Gui->pgctrlMapyZakladki, left);
        ASSERT_EQ(Gui->MapChart().Chart()->Parent(), left);

        MenuClicks::Click(Gui->menuPolaczRozlacz);
        ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));
        MenuClicks::Click(Gui->menuPolaczRozlacz);
        ASSERT_TRUE(LiveDataFlow());

        ClickTab(Gui->PageControlMain, Gui->tbsMapa);
        EXPECT_EQ(Gui->pgctrlMapyZakladki->ActivePage(), Gui->tbsMapaTabela);
        const TWykres3D* chart = Gui->MapChart().Chart();
        EXPECT_EQ(chart->Parent(), Gui->tbsMapaTabela);
        EXPECT_TRUE(WaitFor([&] { return chart->isVisible() && chart->geometry() == Gui->tbsMapaTabela->rect(); }));
        EXPECT_GT(Colours(Gui->tbsMapaTabela), 2) << "the table is drawn on its tab";
    }
}

TEST_F(MapTabsOnPty, ASilentControllerLeavesNoLivePointOnTheChart)
{
    MenuClicks::Click(PtyPortItem());
    ASSERT_TRUE(LiveDataFlow());
    auto* chart2D = Gui->findChild<TTabSheet*>(QStringLiteral("tbsMapa2D"));
    ASSERT_NE(chart2D, nullptr);
    ClickTab(Gui->PageControlMain, Gui->tbsMapa);
    ClickTab(Gui->pgctrlMapyZakladki, chart2D);
    ASSERT_TRUE(WaitFor([&] { return OnScreen(chart2D, LiveCross) > 0; }));

    Line.WithController([](SimController& Sim) { Sim.Faults().Next(SimFaultScript::TFault::Silent); });
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 6; })) << "searching";
    EXPECT_TRUE(WaitFor([&] { return OnScreen(chart2D, LiveCross) == 0; }))
        << "the chart shows the engine where it last ran";
}

} // namespace
