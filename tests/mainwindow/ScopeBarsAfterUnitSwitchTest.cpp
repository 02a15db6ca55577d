// The side panel's trace bars on the oscilloscope page after the units were
// switched on another page, with a recording of the simulator tool's car
// opened from the file menu: every row with a trace shows its bar whole.
#include "controls/TKontrolkaPB.h"
#include "controls/TScope.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "tests/mainwindow/CarOnPtyFixture.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QToolButton>

namespace {

using Vcl::Morvctrls::TKontrolkaPB;

constexpr QRgb BarFrame = 0xFFC0C0C0;

class ScopeBarsAfterUnitSwitch : public CarOnPtyFixture {
protected:
    TScope& Scope() { return *Gui->LiveViews().Scopes().Main(); }
    static void Click(TSpeedButton* Button) { QTest::mouseClick(Button->Button(), Qt::LeftButton); }
    // Where the row paints its bar, by the pixels: the frame's extent and the
    // rows that carry the trace's colour, in the row's own coordinates.
    struct TPaintedBar {
        int FrameTop = -1, FrameBottom = -1, FrameLeft = -1, FrameRight = -1;
        int TraceRows = 0;
        int TraceTop = -1;
    };
    static TPaintedBar Painted(TKontrolkaPB& Row, QColor Trace)
    {
        const QImage image = Row.grab().toImage();
        // The bar's column is left of the name.
        const int column = Row.NamePanel()->mapTo(&Row, QPoint(0, 0)).x();
        TPaintedBar bar;
        for (int y = 0; y < image.height(); ++y) {
            bool trace = false;
            for (int x = 0; x < column; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel == BarFrame) {
                    bar.FrameTop = bar.FrameTop < 0 ? y : bar.FrameTop;
                    bar.FrameBottom = y;
                    bar.FrameLeft = bar.FrameLeft < 0 ? x : std::min(bar.FrameLeft, x);
                    bar.FrameRight = std::max(bar.FrameRight, x);
                }
                trace |= QColor(pixel) == Trace;
            }
            if (trace) {
                bar.TraceTop = bar.TraceTop < 0 ? y : bar.TraceTop;
                ++bar.TraceRows;
            }
        }
        return bar;
    }
};

TEST_F(ScopeBarsAfterUnitSwitch, EveryRowWithATraceKeepsItsBarWhole)
{
    Gui->resize(1500, 950);
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsOscyloskop));
    ASSERT_TRUE(WaitFor([&] { return Scope().RecordCount() >= 10; }));
    const QString path = Folder.filePath(QStringLiteral("drive.Scope"));
    Dialogs.AnswerFile(path);
    Click(Gui->ScopePage().Toolbar().spdbtnScopeZapisz);
    ASSERT_GT(QFileInfo(path).size(), 0);
    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 1; }));

    Dialogs.AnswerFile(path);
    MenuClicks::Click(Gui->menuOdczytajOscyloskop);
    ASSERT_TRUE(WaitFor([&] { return Model().Archives().RecordingLoaded && Scope().RecordCount() >= 10; }));
    // The units change while another page is in front.
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsMapa));
    MenuClicks::Click(Gui->menuJednostkiUSA);
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsOscyloskop));

    int checked = 0;
    for (TKontrolkaPB* row : Gui->LiveViews().Panels().Panels()) {
        const wykres* channel = Scope().FindChannel(static_cast<int>(row->Tag()));
        if (!row->isVisible() || channel == nullptr || !channel->Display.Visible
            || TLiveValueTexts::IsInjectionTime(static_cast<int>(row->Tag())))
            continue;
        ++checked;
        const std::string name = row->NamePanel()->Caption().toStdString();
        const TColor colour = channel->Display.Color;
        const QColor trace(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        ASSERT_TRUE(WaitFor([&] { return row->Bar()->isVisible(); })) << name;
        const TPaintedBar bar = Painted(*row, trace);
        ASSERT_GE(bar.FrameTop, 0) << name << ": no frame";
        const int frameHeight = bar.FrameBottom - bar.FrameTop + 1;
        const int frameWidth = bar.FrameRight - bar.FrameLeft + 1;
        // A square a name's line high, in the middle of the row, with the
        // trace's stroke across its middle.
        EXPECT_GE(frameHeight, row->NamePanel()->Font()->Height() - 2) << name;
        EXPECT_NEAR(frameHeight, frameWidth, 2) << name;
        EXPECT_NEAR(bar.FrameTop, row->height() - 1 - bar.FrameBottom, 3) << name;
        EXPECT_GE(bar.TraceRows, 1) << name << ": no stroke";
        EXPECT_NEAR(bar.TraceTop, (bar.FrameTop + bar.FrameBottom) / 2, 2) << name;
    }
    EXPECT_GE(checked, 8);
}

} // namespace
