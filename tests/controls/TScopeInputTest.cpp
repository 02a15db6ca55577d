/*
 * Drives a TScope with simulated keys, mouse and wheel, and with direct calls, then reads back its
 * zoom, scroll offset, cursors, spans and crosshair. A test makes a scope, usually feeds it
 * numbered records, turns on the browse mode where the feature needs it, and shows the scope
 * before using the pointer. Many expected numbers follow from one layout: a 400 x 482 control has
 * 248 plot columns starting at x 11. Zoom is the number of records per column, and the scroll
 * offset counts records back from the newest.
 */
#include "ScopeFixture.h"
#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/EFCreateError.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/VirtualKeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Leaves the button held, so the moves that follow count as a drag until the matching Release.
void Press(TScope& Scope, Qt::MouseButton Button, QPoint At)
{
    QTest::mousePress(&Scope, Button, Qt::NoModifier, At);
}

void Release(TScope& Scope, Qt::MouseButton Button, QPoint At)
{
    QTest::mouseRelease(&Scope, Button, Qt::NoModifier, At);
}

TEST(TScopeInput, ZoomStepsAndWheel)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 10);
    ASSERT_EQ(scope->Zoom(), 1);
    // Zooming out doubles the records per column up to 256; the repeated last value checks that a
    // further step stays there.
    const int steps[] = { 2, 4, 8, 16, 32, 64, 128, 256, 256 };
    for (int zoom : steps) {
        scope->ZoomOut();
        EXPECT_EQ(scope->Zoom(), zoom);
    }
    Show(*scope);
    // Down zooms in by halving and Up zooms out by doubling.
    QTest::keyClick(scope.get(), Qt::Key_Down);
    EXPECT_EQ(scope->Zoom(), 128);
    QTest::keyClick(scope.get(), Qt::Key_Up);
    EXPECT_EQ(scope->Zoom(), 256);
    // An angle delta of 120 is one wheel notch away from the user, which zooms in one step: 256 to
    // 128.
    QWheelEvent wheel(QPointF(50, 50), scope->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scope.get(), &wheel);
    EXPECT_EQ(scope->Zoom(), 128);
}

TEST(TScopeInput, TheOwnersKeyEventComesFirstAndMayTakeTheKey)
{
    auto scope = MakeScope();
    FeedCounting(*scope, 10);
    struct TOwner {
        std::vector<int> Keys;
        int Moves = 0;
        // Key is passed by reference: setting it to 0 takes the key away from the scope, which
        // then does not zoom.
        void Key(TObject*, std::uint16_t& Key, TShiftState)
        {
            Keys.push_back(Key);
            if (Key == VK_UP)
                Key = 0;
        }
        void Move(TObject*, TShiftState, int, int) { ++Moves; }
    } owner;
    scope->OnKeyDown = TKeyEvent(&owner, &TOwner::Key);
    scope->OnMouseMove = TMouseMoveEvent(&owner, &TOwner::Move);
    Show(*scope);
    QTest::keyClick(scope.get(), Qt::Key_Up);
    EXPECT_EQ(scope->Zoom(), 1) << "the owner took Up";
    QTest::keyClick(scope.get(), Qt::Key_Down);
    EXPECT_EQ(scope->Zoom(), 1) << "zoom 1 is the least";
    QTest::keyClick(scope.get(), Qt::Key_F8);
    // Up is in the list although it was taken, and F8 too, so the owner hears of keys whether or
    // not the scope acts on them. The function key codes are consecutive, which makes F8 VK_F1 +
    // 7.
    EXPECT_EQ(owner.Keys, (std::vector<int>{ VK_UP, VK_DOWN, VK_F1 + 7 }));
    MoveMouse(*scope, { 50, 100 });
    EXPECT_EQ(owner.Moves, 1);
}

TEST(TScopeInput, PointsLeftOfAShortRecordingMeanItsFirstRecord)
{
    auto scope = MakeScope(400, 482); // plot 248 columns, recording of 10 on the right
    FeedCounting(*scope, 10);
    scope->SetBrowseMode(true);
    Show(*scope);
    // With 10 records at the right end of 248 columns, x 50 has no record under it; the cursor set
    // there must fall on record 0 and not on a negative number.
    MoveMouse(*scope, { 50, 100 });
    QTest::keyClick(scope.get(), Qt::Key_F6);
    EXPECT_EQ(scope->Cursor1(), 0);
    EXPECT_EQ(scope->Position(), 0);
    QTest::mousePress(scope.get(), Qt::RightButton, Qt::NoModifier, QPoint(30, 100));
    // The span starts at x 30, also left of the data, and ends on record 5, giving 0 to 5.
    QTest::mouseRelease(scope.get(), Qt::RightButton, Qt::NoModifier, QPoint(scope->RecordToX(5), 100));
    ASSERT_EQ(scope->Spans().size(), 1u);
    EXPECT_EQ(scope->Spans().front().Start, 0);
    EXPECT_EQ(scope->Spans().front().End, 5);
}

TEST(TScopeInput, AlignsToItsParentsClientArea)
{
    TForm form(nullptr);
    form.resize(500, 300);
    // The form is the owner and deletes the scope, so the test does not.
    auto* scope = new TScope(&form);
    scope->SetParent(&form);
    // Lays out the children without the form being shown; the scope fills the form by its default
    // alignment, as the test sets none.
    form.Realign();
    EXPECT_EQ(scope->Align(), alClient);
    EXPECT_EQ(scope->geometry(), QRect(0, 0, 500, 300));
}

TEST(TScopeInput, ScrollOffsetClampsToTheRecording)
{
    auto scope = MakeScope(400, 482); // plot 248 columns
    FeedCounting(*scope, 1000);
    scope->SetBrowseMode(true);
    scope->SetScrollOffset(100000);
    // The greatest offset is 751, with the oldest records in view; larger requests are cut to it
    // and negative ones to 0.
    EXPECT_EQ(scope->ScrollOffset(), 1000 - 248 - 1);
    scope->SetScrollOffset(-5);
    EXPECT_EQ(scope->ScrollOffset(), 0);
    // The plot's left end, x 11, stands for the oldest position and its right end, x 259, for the
    // newest.
    scope->ScrollToX(11);
    EXPECT_EQ(scope->ScrollOffset(), 751);
    scope->ScrollToX(11 + 248);
    EXPECT_EQ(scope->ScrollOffset(), 0);
    // Fewer records than columns: nothing to scroll.
    auto small = MakeScope(400, 482);
    FeedCounting(*small, 100);
    small->SetScrollOffset(50);
    EXPECT_EQ(small->ScrollOffset(), 0);
    // ZoomIn at zoom 1 still clamps.
    small->ZoomIn();
    EXPECT_EQ(small->Zoom(), 1);
    EXPECT_EQ(small->ScrollOffset(), 0);
}

TEST(TScopeInput, DraggingMovesTenColumnsPerMove)
{
    auto scope = MakeScope(400, 482);
    FeedCounting(*scope, 3000);
    // At zoom 2 a step of ten columns is 20 records, the unit of all offsets below.
    scope->ZoomOut(); // 2
    scope->SetBrowseMode(true);
    Show(*scope);
    Press(*scope, Qt::LeftButton, { 200, 200 });
    MoveMouse(*scope, { 190, 200 }, Qt::LeftButton);
    EXPECT_EQ(scope->ScrollOffset(), 20);
    // This move covers 90 pixels and the one before covered 10, yet both add 20: the direction
    // counts, not the distance. Moving right takes 20 off again.
    MoveMouse(*scope, { 100, 200 }, Qt::LeftButton);
    EXPECT_EQ(scope->ScrollOffset(), 40);
    MoveMouse(*scope, { 150, 200 }, Qt::LeftButton);
    EXPECT_EQ(scope->ScrollOffset(), 20);
    Release(*scope, Qt::LeftButton, { 150, 200 });
    // With the button up a move no longer scrolls.
    MoveMouse(*scope, { 100, 200 });
    EXPECT_EQ(scope->ScrollOffset(), 20);
    // Left and Right arrows move by ten columns too.
    QTest::keyClick(scope.get(), Qt::Key_Left);
    EXPECT_EQ(scope->ScrollOffset(), 40);
    QTest::keyClick(scope.get(), Qt::Key_Right);
    QTest::keyClick(scope.get(), Qt::Key_Right);
    // Two steps lead from 40 to 0; the third must stay there.
    QTest::keyClick(scope.get(), Qt::Key_Right);
    EXPECT_EQ(scope->ScrollOffset(), 0);
}

TEST(TScopeInput, SpansWithTheRightButton)
{
    auto scope = MakeScope(400, 482);
    FeedCounting(*scope, 1000);
    scope->SetBrowseMode(true);
    Show(*scope);
    Press(*scope, Qt::RightButton, { 100, 200 });
    // Press and release at the same point leave no span behind.
    Release(*scope, Qt::RightButton, { 100, 200 });
    EXPECT_TRUE(scope->Spans().empty());
    Press(*scope, Qt::RightButton, { 100, 200 });
    MoveMouse(*scope, { 150, 200 }, Qt::RightButton);
    // While the button is held, the pending span's end follows the pointer.
    EXPECT_EQ(scope->PendingSpan().End, scope->XToRecord(150));
    // Released outside the plot: the span ends under the release point.
    Release(*scope, Qt::RightButton, { 300, 200 });
    ASSERT_EQ(scope->Spans().size(), 1u);
    EXPECT_EQ(scope->Spans().front().Start, scope->XToRecord(100));
    EXPECT_EQ(scope->Spans().front().End, scope->XToRecord(300));
    // A negative level marks that no span is being drawn any more.
    EXPECT_LT(scope->PendingSpan().Level, 0);
    // A double click in the plot clears them.
    QTest::mouseDClick(scope.get(), Qt::LeftButton, Qt::NoModifier, { 100, 200 });
    EXPECT_TRUE(scope->Spans().empty());
}

// F6 and F7 set the two time cursors at the crosshair's record and F8 removes both. CursorFlags
// has one bit for each cursor, so 3 means that both are set.
TEST(TScopeInput, TimeCursorsNeedBrowsingAndACrosshair)
{
    auto scope = MakeScope(400, 482);
    FeedCounting(*scope, 1000);
    Show(*scope);
    QTest::keyClick(scope.get(), Qt::Key_F6);
    EXPECT_EQ(scope->CursorFlags(), 0u);
    scope->SetBrowseMode(true);
    QTest::keyClick(scope.get(), Qt::Key_F6); // no crosshair yet
    EXPECT_EQ(scope->CursorFlags(), 0u);
    MoveMouse(*scope, { 50, 100 });
    QTest::keyClick(scope.get(), Qt::Key_F6);
    MoveMouse(*scope, { 80, 100 });
    QTest::keyClick(scope.get(), Qt::Key_F7);
    EXPECT_EQ(scope->CursorFlags(), 3u);
    // The crosshair moved from x 50 to x 80, and at zoom 1 those 30 columns are 30 records.
    EXPECT_EQ(scope->Cursor2() - scope->Cursor1(), 30);
    QTest::keyClick(scope.get(), Qt::Key_F8);
    EXPECT_EQ(scope->CursorFlags(), 0u);
}

TEST(TScopeInput, CrosshairOverTheLegendStartsAtThePlotCorner)
{
    auto scope = MakeScope(400, 482);
    FeedCounting(*scope, 1000);
    scope->SetBrowseMode(true);
    Show(*scope);
    // Starts at a value that neither expected report has, so a missing event shows up as a
    // failure.
    int reported = -2;
    struct TListener {
        int* Into;
        void Position(TObject*, int Value) { *Into = Value; }
    } listener{ &reported };
    scope->OnPosition = TScope::TPositionEvent(&listener, &TListener::Position);
    // x 350 lies right of the plot, which ends at 259, so the crosshair goes to the plot's top
    // left corner instead of the pointer.
    MoveMouse(*scope, { 350, 300 });
    EXPECT_EQ(scope->Crosshair(), QPoint(11, 41));
    EXPECT_EQ(reported, scope->XToRecord(11));
    // Leaving the browse mode jumps to the newest record.
    scope->SetBrowseMode(false);
    // The 1000 records are numbered from 0, so the newest is 999. The crosshair at (-1, -1) means
    // there is none.
    EXPECT_EQ(reported, 999);
    EXPECT_EQ(scope->Crosshair(), QPoint(-1, -1));
}

TEST(TScopeInput, ArrowsAreTheControlsTabStaysTheDialogs)
{
    auto scope = MakeScope();
    // The answer to the dialog asks for the arrows alone, which leaves Tab free to move the focus.
    EXPECT_EQ(scope->Perform(WM_GETDLGCODE, 0, 0), intptr_t{ DLGC_WANTARROWS });
    EXPECT_EQ(scope->Perform(CM_WANTSPECIALKEY, 0, 0), 0);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(scope.get(), &up);
    EXPECT_TRUE(up.isAccepted());
    EXPECT_EQ(scope->Zoom(), 4);
    tab.ignore();
    // Tab must not act as a zoom key: the zoom stays as Up left it.
    QCoreApplication::sendEvent(scope.get(), &tab);
    EXPECT_EQ(scope->Zoom(), 4);
}

TEST(TScopeInput, SavedPicturesByExtension)
{
    QTemporaryDir dir;
    auto scope = MakeScope();
    FeedCounting(*scope, 300);
    ByteChannel(*scope, 1, 20);
    struct TCase {
        const char* Name;
        QByteArray Head;
    };
    // Pairs a file name with the first bytes its format begins with. The extension is matched
    // without regard to case, and a name with no extension gives a bitmap.
    const TCase cases[] = {
        { "a.png", "\x89PNG" },
        { "b.PNG", "\x89PNG" },
        { "c.jpg", "\xFF\xD8\xFF" },
        { "d.JPEG", "\xFF\xD8\xFF" },
        { "e.bmp", "BM" },
        { "f", "BM" },
    };
    for (const TCase& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        scope->SavePicture(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Name;
        EXPECT_EQ(file.read(c.Head.size()), c.Head) << c.Name;
    }
}

TEST(TScopeInput, SavingWhereItCannotRaisesAndKeepsTheChart)
{
    QTemporaryDir dir;
    auto scope = MakeScope();
    FeedCounting(*scope, 300);
    ByteChannel(*scope, 1, 20);
    const QImage before = Rendered(*scope);
    // The folder is not there and saving does not create it, so the file cannot be opened.
    EXPECT_THROW(scope->SavePicture(dir.filePath(QStringLiteral("missing/a.png"))), EFCreateError);
    // A file that cannot be opened for writing, even by root: a folder.
    EXPECT_THROW(scope->SavePicture(dir.path()), EFCreateError);
    // The failed attempts must leave the picture on screen as it was before them.
    EXPECT_EQ(scope->BackBuffer(), before);
}

TEST(TScopeInput, TinyControlsAndDestructionMidDrag)
{
    // 152 is what a 400 pixel wide control has beyond its 248 plot columns, so the first size
    // leaves no columns, and a height of 10 ends above the plot's top at 41. Scrolling, zooming,
    // adding a span and painting must all get through this, with the offset never below 0.
    for (const QSize& size : { QSize(152, 300), QSize(400, 10), QSize(1, 1) }) {
        SCOPED_TRACE(size.width());
        auto scope = MakeScope(size.width(), size.height());
        FeedCounting(*scope, 500);
        ByteChannel(*scope, 1, 20);
        scope->SetBrowseMode(true);
        scope->ScrollToX(50);
        scope->ZoomOut();
        scope->AddTimeSpan(1, 5, 0.5);
        EXPECT_GE(scope->ScrollOffset(), 0);
        Rendered(*scope);
    }
    auto scope = MakeScope(400, 482);
    FeedCounting(*scope, 1000);
    scope->SetBrowseMode(true);
    Show(*scope);
    Press(*scope, Qt::LeftButton, { 100, 200 });
    Press(*scope, Qt::RightButton, { 120, 200 });
    MoveMouse(*scope, { 90, 200 }, Qt::LeftButton | Qt::RightButton);
    // Destroys the scope while a drag and a span are both under way, with neither button released.
    scope.reset();
    // The buttons come up over another window, so the next test's press
    // starts with none held.
    QWidget elsewhere;
    elsewhere.resize(20, 20);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    QTest::mouseRelease(&elsewhere, Qt::LeftButton);
    QTest::mouseRelease(&elsewhere, Qt::RightButton);
}

} // namespace
