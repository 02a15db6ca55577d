// The vertical slider: presses on and off its track, dragging, the arrow
// keys at the ends of the range, a new base value and a slider too short
// for its knob.
#include "controls/TSuwak.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A fixture with a slider that has no parent. GoogleTest builds a new one for each test, so a test
// starts with Changes at 0 and whatever state the slider's constructor gives it.
class TSuwakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height sets the scale that the tests count on. Position 50 lies on row 24 and -50 on
        // row 224, so 100 positions share 200 pixels, two to a step, and no two positions share a
        // row.
        Slider->resize(74, 258);
        Slider->FOnChange = TNotifyEvent(this, &TSuwakTest::Changed);
        Slider->show();
    }
    void Changed(TObject*) { ++Changes; }
    int TrackCentre() const { return Slider->Width() / 2; }

    std::unique_ptr<TSuwak> Slider = std::make_unique<TSuwak>(nullptr);
    int Changes = 0;
};

TEST_F(TSuwakTest, TheScaleMapsPositionsOntoTheTrack)
{
    EXPECT_EQ(Slider->PositionToY(-50), 258 - 34);
    EXPECT_EQ(Slider->PositionToY(50), 24);
    for (int p : { -50, -13, 0, 7, 50 })
        EXPECT_EQ(Slider->YToPosition(Slider->PositionToY(p)), p);
}

TEST_F(TSuwakTest, TheOwnerHearsTheKeysAndMovesAfterTheSlider)
{
    // Its handlers note the position at the moment the event arrives. If the slider called its
    // owner before acting on the key, the first entry would be 0 instead of 1.
    struct TOwner {
        TSuwak* Slider;
        std::vector<int> PositionsAtKey, PositionsAtMove;
        void Key(TObject*, std::uint16_t&, TShiftState) { PositionsAtKey.push_back(Slider->Position()); }
        void Move(TObject*, TShiftState, int, int) { PositionsAtMove.push_back(Slider->Position()); }
    } owner{ Slider.get() };
    Slider->OnKeyDown = TKeyEvent(&owner, &TOwner::Key);
    Slider->OnMouseMove = TMouseMoveEvent(&owner, &TOwner::Move);
    QTest::keyClick(Slider.get(), Qt::Key_Up);
    EXPECT_EQ(owner.PositionsAtKey, std::vector{ 1 }) << "the slider stepped first";
    QTest::mousePress(Slider.get(), Qt::LeftButton, {}, QPoint(TrackCentre(), Slider->PositionToY(20)));
    QTest::mouseMove(Slider.get(), QPoint(TrackCentre(), Slider->PositionToY(30)));
    QTest::mouseRelease(Slider.get(), Qt::LeftButton, {}, QPoint(TrackCentre(), Slider->PositionToY(30)));
    // One entry means that neither the press nor the release raised OnMouseMove.
    EXPECT_EQ(owner.PositionsAtMove, std::vector{ 30 }) << "the knob followed first";
}

TEST_F(TSuwakTest, APressOnTheTrackMovesTheKnobThereAndDragsIt)
{
    QTest::mousePress(Slider.get(), Qt::LeftButton, {}, QPoint(TrackCentre(), Slider->PositionToY(20)));
    EXPECT_EQ(Slider->Position(), 20);
    EXPECT_EQ(Changes, 1);
    // Row 0 lies 24 pixels above the row of position 50, so the position has to be limited.
    QTest::mouseMove(Slider.get(), QPoint(TrackCentre(), 0));
    EXPECT_EQ(Slider->Position(), 50) << "kept within the range";
    QTest::mouseRelease(Slider.get(), Qt::LeftButton, {}, QPoint(TrackCentre(), 0));
    QTest::mouseMove(Slider.get(), QPoint(TrackCentre(), Slider->PositionToY(0)));
    EXPECT_EQ(Slider->Position(), 50) << "released: no drag";

    // Seven pixels beside the track: no drag, no move.
    const int outside = (Slider->Width() - 30) / 2 - 7;
    // The width of 74 puts this press at x = 22 - 7 = 15. Had it been taken, the knob would have
    // gone to -20.
    QTest::mousePress(Slider.get(), Qt::LeftButton, {}, QPoint(outside, Slider->PositionToY(-20)));
    EXPECT_EQ(Slider->Position(), 50);
    QTest::mouseRelease(Slider.get(), Qt::LeftButton, {}, QPoint(outside, 0));
    // One change came from the press to 20 and one from the drag to 50. The move after the release
    // and the press beside the track added none.
    EXPECT_EQ(Changes, 2);
}

TEST_F(TSuwakTest, ArrowKeysStepWithinTheRange)
{
    Slider->SetPosition(49);
    // Cleared here so that the count covers the keys and not the SetPosition above.
    Changes = 0;
    QTest::keyClick(Slider.get(), Qt::Key_Up);
    QTest::keyClick(Slider.get(), Qt::Key_Up);
    EXPECT_EQ(Slider->Position(), 50);
    EXPECT_EQ(Changes, 1) << "at the top nothing changes";
    Slider->SetPosition(-50);
    Changes = 0;
    QTest::keyClick(Slider.get(), Qt::Key_Down);
    EXPECT_EQ(Changes, 0);
    Slider->SetPosition(-50);
    EXPECT_EQ(Changes, 0) << "the same position raises nothing";
}

TEST_F(TSuwakTest, ANewBaseValueStartsThePositionAgainFromZero)
{
    Slider->SetPosition(12);
    Changes = 0;
    Slider->SetTag(150);
    EXPECT_EQ(Slider->Tag(), 150);
    EXPECT_EQ(Slider->Position(), 0);
    // SetTag takes the position from 12 to 0 without raising FOnChange, so a listener gets no
    // notice of that reset.
    EXPECT_EQ(Changes, 0);
}

TEST_F(TSuwakTest, ASliderTooShortForItsKnobIgnoresTheDragAndStillPaints)
{
    // The margins of the first test, 24 above and 34 below, add up to 58. That height leaves the
    // knob no travel, which a scale must not divide by, and the smaller ones leave less than none.
    for (int height : { 58, 40, 0 }) {
        Slider->resize(74, height);
        QTest::mousePress(Slider.get(), Qt::LeftButton, {}, QPoint(TrackCentre(), height / 2));
        QTest::mouseRelease(Slider.get(), Qt::LeftButton, {}, QPoint(TrackCentre(), height / 2));
        EXPECT_EQ(Slider->Position(), 0) << height;
        // A widget of height 0 gives an empty pixmap, so its null image would say nothing about
        // painting.
        if (height > 0) {
            EXPECT_FALSE(Slider->grab().toImage().isNull());
        }
    }
}

TEST_F(TSuwakTest, TheFocusedKnobIsOrange)
{
    Slider->activateWindow();
    Slider->setFocus();
    // The window system grants focus some time after the request, and a picture taken earlier
    // would show the knob unfocused.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Slider->hasFocus(); }, 30000));
    const QImage image = Slider->grab().toImage();
    const int y = Slider->PositionToY(0);
    EXPECT_EQ(image.pixel(TrackCentre(), y), qRgb(0xFF, 0xA0, 0x00));
    Slider->SetEnabled(false);
    const QImage disabled = Slider->grab().toImage();
    EXPECT_NE(disabled.pixel(TrackCentre(), y), qRgb(0xFF, 0xA0, 0x00));
}

} // namespace
