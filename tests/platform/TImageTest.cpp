// The picture control puts its picture where its stretch, proportional and
// centre settings say, reports that rectangle, and paints exactly there.
#include "platform/vcl/TImage.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TPngImage.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TImage, DrawsItsPictureInTheRectangleItsSettingsGive)
{
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;
        bool stretch, proportional, centre;
        // Right and Bottom lie one past the last pixel, so 40 x 20 from the corner is 0, 0, 40,
        // 20.
        TRect shown;
    };
    // A 100 x 100 control.
    const Case cases[] = {
        { "own size from the corner", 40, 20, false, false, false, { 0, 0, 40, 20 } },
        { "own size in the middle", 40, 20, false, false, true, { 30, 40, 70, 60 } },
        { "stretched over the control", 40, 20, true, false, false, { 0, 0, 100, 100 } },
        { "proportional leaves a small picture as it is", 40, 20, false, true, true, { 30, 40, 70, 60 } },
        { "proportional stretch of a wide picture", 40, 20, true, true, false, { 0, 0, 100, 50 } },
        { "proportional stretch of a wide picture, centred", 40, 20, true, true, true, { 0, 25, 100, 75 } },
        { "proportional stretch of a tall picture, centred", 20, 40, true, true, true, { 25, 0, 75, 100 } },
        { "proportional shrinks a large picture", 300, 150, false, true, true, { 0, 25, 100, 75 } },
        { "a large picture centred overhangs both sides", 300, 150, false, false, true, { -100, -25, 200, 125 } },
        { "aspect cut to whole pixels", 30, 70, true, true, false, { 0, 0, 42, 100 } },
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.resize(120, 120);
        auto* image = new TImage(&form);
        image->SetParent(&form);
        image->SetBounds(0, 0, 100, 100);
        // White around the picture, so a pixel the picture does not cover cannot pass for red.
        image->SetColor(0x00FFFFFF);
        QImage picture(c.pictureWidth, c.pictureHeight, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        image->Picture().Assign(TPngImage(picture));
        image->PictureChanged();
        image->SetStretch(c.stretch);
        image->SetProportional(c.proportional);
        image->SetCenter(c.centre);
        // The rectangle is compared uncut, even where it leaves the control: 300 x 150 centred
        // starts at (100 - 300) / 2 = -100 and (100 - 150) / 2 = -25. A 40 x 20 picture stretched
        // in proportion grows 2.5 times to 100 x 50, and centring puts its top at 25.
        EXPECT_EQ(image->DestRect(), c.shown) << c.name;

        const QImage drawn = image->grab().toImage();
        const TRect& r = c.shown;
        // A point outside the grabbed image counts as not red. The limits leave room for colours
        // slightly blended by scaling.
        const auto red = [&drawn](int X, int Y) {
            if (X < 0 || Y < 0 || X >= drawn.width() || Y >= drawn.height())
                return false;
            const QColor colour = drawn.pixelColor(X, Y);
            return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        };
        // Red just inside each corner of the rectangle that lies on the
        // control, white just outside each edge that does.
        const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
        // Cut to the control and moved back by one to the last covered pixel: for 0, 25, 100, 75
        // the corners tested run from 0, 25 to 99, 74.
        const int right = std::min(r.Right, 100) - 1, bottom = std::min(r.Bottom, 100) - 1;
        for (const auto& [x, y] : { std::pair{ left, top }, { right, top }, { left, bottom }, { right, bottom } })
            EXPECT_TRUE(red(x, y)) << c.name << " at " << x << "," << y;
        const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
        // An edge on or beyond the control's border has no pixel outside it to test, so each edge
        // is checked only where it lies within.
        if (r.Left > 0) {
            EXPECT_FALSE(red(r.Left - 1, middleY)) << c.name;
        }
        if (r.Top > 0) {
            EXPECT_FALSE(red(middleX, r.Top - 1)) << c.name;
        }
        // Right is itself the first column past the picture: 30 x 70 scaled to a height of 100 is
        // 42.86 wide, cut to 42, so column 41 is red and column 42 is not.
        if (r.Right < 100) {
            EXPECT_FALSE(red(r.Right, middleY)) << c.name;
        }
        if (r.Bottom < 100) {
            EXPECT_FALSE(red(middleX, r.Bottom)) << c.name;
        }
    }
}

} // namespace
