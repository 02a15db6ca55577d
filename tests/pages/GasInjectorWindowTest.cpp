// The gas-injector window's engine pictures: which one shows, where its
// injectors answer a click and where their icons are drawn.
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "platform/vcl/TImage.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks that drawing and clicking agree on where each injector sits in the engine pictures.
// Positions are given in picture coordinates and converted to the control's, because the control
// shows its picture centred. Hit tests answer with an injector index from 0, or -1 for a miss. The
// fixture shows its window before each test, so the case of drawing on an unshown window stands
// apart and makes its own.
class GasInjectorWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // The control's point for a point x', y' of the centred picture.
    QPoint At(const TImage* Picture, int X, int Y) const
    {
        const TGraphic* graphic = Picture->Picture().Graphic();
        // Half the difference in size is the part cut off on the left or top. With a picture 340
        // wide in a control 300 wide, x' 100 lands at 80. For a picture smaller than the control
        // the difference is negative and the point moves inward.
        return { X - ((graphic->Width() - Picture->Width()) >> 1), Y - ((graphic->Height() - Picture->Height()) >> 1) };
    }
    int Hit(int X, int Y = 10) const
    {
        const QPoint at = At(Window.img8Wtryskow, X, Y);
        return TFrmWtryskiwaczGazowy::HitTestInjectorPicture(Window.img8Wtryskow, at.x(), at.y());
    }

    TFrmWtryskiwaczGazowy Window{ nullptr };
};

TEST_F(GasInjectorWindow, EachIconAnswersWhereItIsDrawn)
{
    for (int x = 155; x <= 186; ++x)
        EXPECT_EQ(Hit(x), -1) << "the gap between the rows, x' " << x;
    // The 27 columns from 94 to 120 are the full width of an icon.
    for (int x = 94; x <= 120; ++x)
        EXPECT_EQ(Hit(x), 2) << x;
    EXPECT_EQ(Hit(124), -1) << "the first column of an odd icon";
    for (int x = 125; x <= 150; ++x)
        EXPECT_EQ(Hit(x), 3) << x;
    // The outer edges: 33 and 304 are the first and last columns that answer, and their neighbours
    // 32 and 305 miss.
    for (const auto& [x, hit] : { std::pair{ 33, 0 }, { 59, 0 }, { 187, 4 }, { 304, 7 }, { 305, -1 }, { 32, -1 } })
        EXPECT_EQ(Hit(x), hit) << x;
    EXPECT_EQ(Hit(40, -1), -1) << "above the picture";
    EXPECT_EQ(Hit(40, TFrmWtryskiwaczGazowy::PicturePanelHeight), -1) << "below it";
    // An icon is 27 wide, so 13 from its left edge is its middle column. This ties the place used
    // for drawing to the one used for clicks.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Hit(TFrmWtryskiwaczGazowy::IconLeft(n) + 13), n);
}

TEST_F(GasInjectorWindow, ThePictureFollowsTheInjectorCount)
{
    // A count of 3 takes the four-injector picture, and 0 shows none. One window goes through all
    // the counts, so each call must also hide the picture shown before.
    for (const auto& [count, four, six, eight] : { std::tuple{ 0, false, false, false }, { 3, true, false, false },
             { 4, true, false, false }, { 6, false, true, false }, { 8, false, false, true } }) {
        Window.ShowInjectorPicture(count);
        EXPECT_EQ(Window.img4Wtryski->isVisible(), four) << count;
        EXPECT_EQ(Window.img6Wtryskow->isVisible(), six) << count;
        EXPECT_EQ(Window.img8Wtryskow->isVisible(), eight) << count;
    }
}

TEST_F(GasInjectorWindow, AnIconLandsOnItsInjectorsPlace)
{
    QImage icon(27, 44, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    Window.ShowInjectorPicture(6);
    // Injectors count from 0, so 5 is the last one of the six-injector picture.
    Window.DrawIcon(Window.img6Wtryskow, 5, icon);
    const QImage picture = Window.img6Wtryskow->Picture().Graphic()->Image();
    const int left = TFrmWtryskiwaczGazowy::IconLeft(5);
    EXPECT_EQ(left, 217);
    EXPECT_EQ(picture.pixelColor(left, 0), QColor(Qt::red));
    // The far corner of the icon: it covers columns 217 to 243 and rows 0 to 43. The columns just
    // outside, 216 and 244, must keep the engine's own colours.
    EXPECT_EQ(picture.pixelColor(left + 26, 43), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(left - 1, 20), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(left + 27, 20), QColor(Qt::red));
    // The grab is in control coordinates, unlike the picture read above, so the icon's centre has
    // to go through At.
    const QImage shown = Window.img6Wtryskow->grab().toImage();
    const QPoint centre = At(Window.img6Wtryskow, left + 13, 22);
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red)) << "the control shows the picture centred";
}

TEST(GasInjectorWindowUnshown, AnIconDrawnBeforeTheWindowFirstShowsLandsOnTheEnginePicture)
{
    TFrmWtryskiwaczGazowy window{ nullptr };
    QImage icon(27, 44, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // Drawn before any Show, so the engine picture must already be loaded by then.
    window.DrawIcon(window.img8Wtryskow, 1, icon);
    const TGraphic* drawn = window.img8Wtryskow->Picture().Graphic();
    ASSERT_NE(drawn, nullptr) << "the engine picture is there to draw on";
    const QImage engine(QStringLiteral(":/injectors/engine8.png"));
    // An equal size shows that the icon went onto the engine picture and not onto a blank of the
    // icon's own size.
    ASSERT_EQ(drawn->Image().size(), engine.size());
    const int left = TFrmWtryskiwaczGazowy::IconLeft(1);
    EXPECT_EQ(drawn->Image().pixelColor(left + 13, 22), QColor(Qt::red));
    // Showing must not load the engine picture afresh, as that would wipe the icon.
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.img8Wtryskow->Picture().Graphic()->Image().pixelColor(left + 13, 22), QColor(Qt::red))
        << "showing keeps the icon drawn meanwhile";
}

} // namespace
