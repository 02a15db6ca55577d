#include "ControlFixture.h"
#include "ScopeFixture.h"

#include <gtest/gtest.h>

namespace {

// A live scope 400 x 482 holding Count records of constant bytes.
std::unique_ptr<TScope> ConstantScope(int Count, std::initializer_list<std::pair<int, std::uint8_t>> Bytes)
{
    auto scope = MakeScope(400, 482);
    scope->SetZeroLine(false);
    scope->StartLive(128, 100);
    const TRecord record = MakeRecord(Bytes);
    for (int i = 0; i < Count; ++i)
        scope->AddRecord(record.data());
    return scope;
}

TEST(TScopePaint, ThreeStackedBandsOf133Pixels)
{
    auto scope = ConstantScope(300, { { 20, 128 }, { 21, 128 }, { 22, 128 } });
    ByteChannel(*scope, 1, 20, Red);
    ByteChannel(*scope, 2, 21, Green);
    ByteChannel(*scope, 3, 22, Blue);
    const QImage image = Rendered(*scope);
    // 128 of 256 is half a band: 66 pixels above each base line.
    const int bases[] = { 173, 306, 439 };
    const TColor colors[] = { Red, Green, Blue };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PixelAt(image, 100, bases[i] - 66), colors[i]);
        EXPECT_EQ(PixelAt(image, 100, bases[i] - 65), White);
        EXPECT_EQ(PixelAt(image, 100, bases[i] - 67), White);
    }
}

TEST(TScopePaint, LayoutZeroAndTwoPlaceBaseLines)
{
    auto scope = ConstantScope(300, { { 20, 0 } });
    wykres* channel = ByteChannel(*scope, 1, 20, Red);
    scope->SetLayout(0);
    channel->Display.Level = 75;
    EXPECT_EQ(PixelAt(Rendered(*scope), 100, 140), Red);
    channel->Display.Level = 0;
    EXPECT_EQ(PixelAt(Rendered(*scope), 100, 482 - 42), Red);
    scope->SetLayout(2);
    channel->Display.Level = 50;
    EXPECT_EQ(PixelAt(Rendered(*scope), 100, 482 - 42), Red);
}

TEST(TScopePaint, ZoomedColumnDrawsItsMinimumToMaximum)
{
    auto scope = MakeScope(400, 482);
    scope->SetZeroLine(false);
    scope->StartLive(128, 100);
    for (int i = 0; i < 1000; ++i) {
        const TRecord record = MakeRecord({ { 20, std::uint8_t(i % 2 ? 200 : 0) } });
        scope->AddRecord(record.data());
    }
    ByteChannel(*scope, 1, 20, Red);
    scope->ZoomOut();
    ASSERT_EQ(scope->Zoom(), 2);
    const QImage image = Rendered(*scope);
    // One band of 400 pixels, base 440: 200 reaches 440 - trunc(200 * 400 / 256) = 128.
    for (int y : { 128, 200, 300, 439 })
        EXPECT_EQ(PixelAt(image, 150, y), Red) << y;
    EXPECT_EQ(PixelAt(image, 150, 126), White);
}

TEST(TScopePaint, RecordsWrittenOverSinceAPauseDrawNothingAndReadAsNone)
{
    auto scope = ConstantScope(81920, { { 20, 200 } });
    wykres* channel = ByteChannel(*scope, 1, 20, Red);
    scope->SetBrowseMode(true);
    const TRecord record = MakeRecord({ { 20, 200 } });
    for (int i = 0; i < 3; ++i)
        scope->AddRecord(record.data());
    scope->SetScrollOffset(1 << 30); // the oldest records, three of them gone
    scope->SetPosition(1);
    const QImage shown = Rendered(*scope);
    // Every record held reads 200, on y 128: one read as 0 would pull the
    // trace down to the base line at 440.
    for (int x = 11; x <= 11 + scope->PlotWidth(); ++x)
        for (int y = 130; y < 441; ++y)
            ASSERT_NE(PixelAt(shown, x, y), Red) << x << "," << y;
    EXPECT_EQ(PixelAt(shown, 100, 128), Red);

    // The legend reads as that of a channel with no value at all.
    channel->Offset = -10;
    scope->Repaint();
    const QImage none = Rendered(*scope);
    const QRect legend(scope->Width() - 138, 0, 138, scope->Height());
    EXPECT_EQ(shown.copy(legend), none.copy(legend));
}

TEST(TScopePaint, StatusStripsOnTheirRows)
{
    auto scope = ConstantScope(300, { { 8, 0x20 | 0x80 | 0x03 } });
    for (int id : { -2, -1 }) {
        wykres* strip = scope->AddChannel(id);
        strip->Offset = 8;
        strip->ValueType = id == -2 ? -3 : -2;
        strip->PixelScale = 1;
        strip->Shown = true;
        strip->Format = QStringLiteral("0");
    }
    const QImage image = Rendered(*scope);
    EXPECT_EQ(PixelAt(image, 100, 27), Red);
    EXPECT_EQ(PixelAt(image, 100, 42), 0x83D1FCu); // state 7: 252, 209, 131
    EXPECT_EQ(PixelAt(image, 100, 30), White);
}

TEST(TScopePaint, AChannelWithoutFactorOrOutsideTheRecordDrawsNoLine)
{
    auto scope = ConstantScope(300, { { 20, 0 } });
    scope->SetZeroLine(true);
    wykres* channel = ByteChannel(*scope, 1, 20, Red);
    channel->Factor = 0;
    channel->ValueOffset = 5;
    const QImage flat = Rendered(*scope);
    // Only the trace on its base line, no zero line elsewhere in the column.
    int red = 0;
    for (int y = 41; y < 441; ++y)
        red += PixelAt(flat, 100, y) == Red;
    EXPECT_EQ(red, 1);
    channel->Offset = -10;
    const QImage none = Rendered(*scope);
    for (int y = 41; y < 441; ++y)
        ASSERT_NE(PixelAt(none, 100, y), Red) << y;
}

TEST(TScopePaint, CrosshairIsDrawnInXorOverTheChart)
{
    auto scope = ConstantScope(300, { { 20, 0 } });
    ByteChannel(*scope, 1, 20, Red);
    scope->SetBrowseMode(true);
    Show(*scope);
    MoveMouse(*scope, QPoint(100, 200));
    EXPECT_EQ(scope->Crosshair(), QPoint(100, 200));
    const QImage shown = scope->grab().toImage();
    const QImage chart = scope->BackBuffer();
    EXPECT_EQ(PixelAt(chart, 100, 150), White);
    EXPECT_EQ(PixelAt(shown, 100, 150), White ^ 0xC0C0C0);
    EXPECT_EQ(PixelAt(shown, 150, 200), White ^ 0xC0C0C0);
    EXPECT_EQ(PixelAt(shown, 150, 150), White);
    // The trace under the vertical line shows through it inverted.
    EXPECT_EQ(PixelAt(shown, 100, 440), Red ^ 0xC0C0C0);
}

// A crosshair move draws over the chart kept from the last paint: where the
// crosshair was the trace shows again, and records that come after the move
// are drawn.
TEST(TScopePaint, TheCrosshairMovesOverTheKeptChartAndNewRecordsStillShow)
{
    auto scope = ConstantScope(300, { { 20, 0 } });
    ByteChannel(*scope, 1, 20, Red);
    scope->SetBrowseMode(true);
    Show(*scope);
    QTest::mouseMove(scope.get(), QPoint(100, 200));
    ASSERT_EQ(scope->Crosshair(), QPoint(100, 200));
    const QImage first = scope->grab().toImage();
    EXPECT_EQ(PixelAt(first, 100, 440), Red ^ 0xC0C0C0);
    QTest::mouseMove(scope.get(), QPoint(150, 220));
    ASSERT_EQ(scope->Crosshair(), QPoint(150, 220));
    const QImage moved = scope->grab().toImage();
    EXPECT_EQ(PixelAt(moved, 100, 440), Red);
    EXPECT_EQ(PixelAt(moved, 100, 200), White);
    EXPECT_EQ(PixelAt(moved, 150, 440), Red ^ 0xC0C0C0);
    EXPECT_EQ(PixelAt(moved, 120, 220), White ^ 0xC0C0C0);

    // Live again, records of 128 fill the view: half the band up, at 240.
    scope->SetBrowseMode(false);
    const TRecord half = MakeRecord({ { 20, 128 } });
    for (int i = 0; i < 300; ++i)
        scope->AddRecord(half.data());
    const QImage live = scope->grab().toImage();
    EXPECT_EQ(PixelAt(live, 100, 240), Red);
    EXPECT_EQ(PixelAt(live, 100, 440), White);
}

TEST(TScopePaint, AHiddenScopeHoldsNoPictureAndDrawsItAgainWhenShown)
{
    auto scope = ConstantScope(300, { { 20, 0 } });
    ByteChannel(*scope, 1, 20, Red);
    Show(*scope);
    const QImage shown = scope->grab().toImage();
    EXPECT_EQ(PixelAt(shown, 100, 440), Red);
    scope->hide();
    EXPECT_TRUE(scope->BackBuffer().isNull());
    Show(*scope);
    EXPECT_EQ(scope->grab().toImage(), shown);
    EXPECT_EQ(scope->BackBuffer().size(), scope->size());
}

TEST(TScopePaint, CursorsScrollBarAndSpans)
{
    auto scope = ConstantScope(1000, { { 20, 0 } });
    ByteChannel(*scope, 1, 20, Red);
    scope->SetBrowseMode(true);
    Show(*scope);
    MoveMouse(*scope, QPoint(100, 200));
    QTest::keyClick(scope.get(), Qt::Key_F6);
    MoveMouse(*scope, QPoint(200, 200));
    QTest::keyClick(scope.get(), Qt::Key_F7);
    EXPECT_EQ(scope->CursorFlags(), 3u);
    EXPECT_EQ(scope->RecordToX(scope->Cursor1()), 100);
    scope->AddTimeSpan(scope->XToRecord(50), scope->XToRecord(150), 0.5);
    const QImage image = Rendered(*scope);
    // Cursor 1 dotted, three on three off, down from the plot's top.
    int cursor = 0;
    for (int y = 41; y < 47; ++y)
        cursor += PixelAt(image, 100, y) == 0x400040u;
    EXPECT_EQ(cursor, 3);
    // A span at half height: white in XOR makes the white plot black.
    EXPECT_EQ(PixelAt(image, 120, scope->LevelToY(0.5)), Black);
    // The thumb of the scroll bar at the right end of its track.
    EXPECT_EQ(PixelAt(image, 400 - 145, 12), 0x808080u);
}

TEST(TScopePaint, ASpanReachingPastBothEdgesOfTheViewIsDrawn)
{
    auto scope = ConstantScope(3000, { { 20, 0 } });
    scope->SetBrowseMode(true);
    scope->SetScrollOffset(1000);
    scope->AddTimeSpan(scope->XToRecord(11) - 500, scope->XToRecord(250) + 500, 0.5);
    const QImage image = Rendered(*scope);
    const int y = scope->LevelToY(0.5);
    for (int x : { 11, 120, 258 })
        EXPECT_EQ(PixelAt(image, x, y), Black) << x;
    EXPECT_EQ(PixelAt(image, 5, y), White);
}

} // namespace
