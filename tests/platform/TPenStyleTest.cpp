#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

// A 40-pixel line from the left on a white bitmap, as '#' for black pixels.
std::string Line(TPenStyle Style, TPenMode Mode = pmCopy, int Times = 1)
{
    TBitmap bitmap;
    bitmap.SetSize(40, 1);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetColor(Mode == pmXor ? 0xFFFFFF : 0x000000);
    canvas->Pen()->SetStyle(Style);
    canvas->Pen()->SetMode(Mode);
    for (int i = 0; i < Times; ++i) {
        canvas->MoveTo(0, 0);
        canvas->LineTo(40, 0);
    }
    std::string pixels;
    const QImage& image = bitmap.Picture();
    for (int x = 0; x < 40; ++x)
        pixels += (image.pixel(x, 0) & 0xFFFFFF) == 0 ? '#' : '.';
    return pixels;
}

TEST(TPenStyle, BrokenLinesSetTheirRuns)
{
    EXPECT_EQ(Line(psSolid), std::string(40, '#'));
    EXPECT_EQ(Line(psDot), "###...###...###...###...###...###...###.");
    EXPECT_EQ(Line(psDash), "##################......################");
    EXPECT_EQ(Line(psDashDot), "#########......###......#########......#");
}

TEST(TPenStyle, XorTwiceRestores)
{
    EXPECT_EQ(Line(psSolid, pmXor), std::string(40, '#'));
    EXPECT_EQ(Line(psSolid, pmXor, 2), std::string(40, '.'));
}

// A column taller than the pieces an XOR line is filled in: each pixel is
// inverted once, also where one piece meets the next, and the end point is
// left out.
TEST(TPenStyle, ATallXorColumnInvertsEachPixelOnce)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 300);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetColor(0xFFFFFF);
    canvas->Pen()->SetMode(pmXor);
    canvas->MoveTo(1, 3);
    canvas->LineTo(1, 290);
    canvas->MoveTo(1, 150);
    canvas->LineTo(1, 149);
    const QImage& image = bitmap.Picture();
    for (int y = 0; y < 300; ++y) {
        const bool inverted = y >= 3 && y < 290 && y != 150;
        ASSERT_EQ((image.pixel(1, y) & 0xFFFFFF) == 0, inverted) << y;
        ASSERT_EQ(image.pixel(0, y) & 0xFFFFFF, 0xFFFFFFu) << y;
        ASSERT_EQ(image.pixel(2, y) & 0xFFFFFF, 0xFFFFFFu) << y;
    }
}

TEST(TBitmap, SizingStartsWhiteAndDropsDrawing)
{
    TBitmap bitmap;
    EXPECT_FALSE(bitmap.Canvas()->HandleAllocated());
    bitmap.SetSize(5, 4);
    bitmap.Canvas()->Brush()->SetColor(0);
    bitmap.Canvas()->FillRect({ 0, 0, 5, 4 });
    EXPECT_EQ(bitmap.Picture().pixel(2, 2) & 0xFFFFFF, 0u);
    bitmap.SetSize(6, 6);
    EXPECT_EQ(bitmap.Picture().pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
