/*
 * Checks canvas drawing pixel by pixel on small Qt images. The primitive cases hand a drawing
 * function to Draw, which attaches a fresh canvas to a white image and turns the result into rows
 * of characters to compare with Picture. Text is judged by the area it paints, through Painted and
 * NotWhite, and the figure tests probe single pixels through Kind. Other tests cover the painter
 * handle, the clip rectangle and the lock between threads. A canvas needs SetHandle before it
 * draws, but not before it measures.
 */
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/EInvalidOperation.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr TColor Black = 0x000000;
// A TColor keeps red in its low byte, while the QRgb values read from an image keep it in the
// third, so this red comes back as 0xFF0000.
constexpr TColor Red = 0x0000FF;

// Draws on a white 10 x 8 image and returns it as rows of characters:
// '.' white, '#' black, 'r' red, '?' anything else.
std::string Draw(const std::function<void(TCanvas&)>& Drawing)
{
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the canvas and then the painter before the image is read, so
        // painting is finished by then.
        QPainter painter(&image);
        TCanvas canvas;
        canvas.SetHandle(&painter);
        canvas.Pen()->SetColor(Black);
        canvas.Brush()->SetColor(Red);
        Drawing(canvas);
    }
    std::string picture;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            // A '?' stands for a blended or wrong colour, so smoothing makes a case fail instead
            // of passing unnoticed.
            picture += pixel == 0xFFFFFF ? '.' : pixel == 0 ? '#' : pixel == 0xFF0000 ? 'r' : '?';
        }
        picture += '\n';
    }
    return picture;
}

std::string Picture(std::initializer_list<const char*> Rows)
{
    std::string picture;
    for (const char* row : Rows)
        picture += std::string(row) + '\n';
    return picture;
}

struct PixelCase {
    const char* name;
    std::function<void(TCanvas&)> drawing;
    std::string expected;
};

void PrintTo(const PixelCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class CanvasPixels : public testing::TestWithParam<PixelCase> {};

TEST_P(CanvasPixels, MatchTheClassicRules)
{
    EXPECT_EQ(Draw(GetParam().drawing), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Primitives, CanvasPixels,
    testing::Values(PixelCase{ "FillRect leaves out the right column and bottom row",
                        [](TCanvas& c) {
                            c.FillRect({ 1, 1, 4, 3 });
                        },
                        Picture({ "..........", ".rrr......", ".rrr......", "..........", "..........", "..........",
                            "..........", ".........." }) },
        PixelCase{ "FillRect of an inverted rectangle paints nothing",
            [](TCanvas& c) {
                c.FillRect({ 4, 3, 1, 1 });
            },
            Picture({ "..........", "..........", "..........", "..........", "..........", "..........", "..........",
                ".........." }) },
        PixelCase{ "LineTo leaves out its end point in every direction",
            [](TCanvas& c) {
                // Each stroke stops one pixel short of its target: (1,1) to (5,1) paints columns 1
                // to 4, and (8,7) back to (4,7) paints 8 down to 5. The gap follows the direction
                // of drawing and is not tied to the right or bottom.
                c.MoveTo(1, 1);
                c.LineTo(5, 1);
                c.MoveTo(1, 3);
                c.LineTo(1, 6);
                c.MoveTo(8, 7);
                c.LineTo(4, 7);
                c.MoveTo(3, 3);
                c.LineTo(6, 6);
                c.MoveTo(9, 6);
                c.LineTo(9, 2);
            },
            Picture({ "..........", ".####.....", "..........", ".#.#.....#", ".#..#....#", ".#...#...#", ".........#",
                ".....####." }) },
        PixelCase{ "Polyline joins its points as LineTo does, each end point left to the next segment",
            [](TCanvas& c) {
                // Each inner point is painted as the start of the next segment. The last one,
                // (2,4), stays white, though the pen position ends there.
                const TPoint points[]{ { 1, 1 }, { 5, 1 }, { 8, 4 }, { 8, 7 }, { 2, 7 }, { 2, 4 } };
                c.Polyline(points, 6);
                EXPECT_EQ(c.PenPos(), (TPoint{ 2, 4 }));
            },
            Picture({ "..........", ".#####....", "......#...", ".......#..", "........#.", "..#.....#.", "..#.....#.",
                "..#######." }) },
        PixelCase{ "A dotted Polyline starts its dots again at every point",
            [](TCanvas& c) {
                // The dots are three pixels on, three off. The first segment covers columns 0 to
                // 6, so column 6 begins a new dot. The second starts afresh at (7,1) and paints
                // rows 1 to 3, where a pattern carried on would stop after row 2.
                c.Pen()->SetStyle(psDot);
                const TPoint points[]{ { 0, 1 }, { 7, 1 }, { 7, 6 } };
                c.Polyline(points, 3);
            },
            Picture({ "..........", "###...##..", ".......#..", ".......#..", "..........", "..........", "..........",
                ".........." }) },
        PixelCase{ "A Polyline steps its steep and shallow segments one pixel across at a time, back and forth",
            [](TCanvas& c) {
                // The first segment goes 2 across in 7 down, so its column is 2y / 7 rounded:
                // column 0 for rows 0 and 1, column 1 for rows 2 to 5, column 2 from row 6.
                const TPoint points[]{ { 0, 0 }, { 2, 7 }, { 3, 0 }, { 9, 2 }, { 1, 4 } };
                c.Polyline(points, 5);
            },
            Picture({ "#..##.....", "#..#.###..", ".#.#...###", ".#.####...", ".##.......", ".##.......", "..#.......",
                "..#......." }) },
        PixelCase{ "An XOR Polyline running back over itself clears what it drew twice",
            [](TCanvas& c) {
                // XOR with white turns the white ground black, and a second pass turns it white
                // again. On row 1, columns 1 to 5 are drawn going out and 6 to 3 coming back, so 3
                // to 5 cancel. Column 2 cancels as well, because the downward segment starts
                // there.
                c.Pen()->SetColor(0xFFFFFF);
                c.Pen()->SetMode(pmXor);
                const TPoint points[]{ { 1, 1 }, { 6, 1 }, { 2, 1 }, { 2, 6 }, { 2, 3 } };
                c.Polyline(points, 5);
            },
            Picture({ "..........", ".#....#...", "..#.......", "..#.......", "..........", "..........", "..#.......",
                ".........." }) },
        PixelCase{ "Rectangle outlines inside the right and bottom edges and fills the rest",
            [](TCanvas& c) { c.Rectangle(1, 1, 6, 5); },
            Picture({ "..........", ".#####....", ".#rrr#....", ".#rrr#....", ".#####....", "..........", "..........",
                ".........." }) },
        PixelCase{ "Rectangle takes its corners in any order", [](TCanvas& c) { c.Rectangle(6, 5, 1, 1); },
            Picture({ "..........", ".#####....", ".#rrr#....", ".#rrr#....", ".#####....", "..........", "..........",
                ".........." }) },
        PixelCase{ "Rectangle without a pen fills one pixel less each way",
            [](TCanvas& c) {
                // Without a pen the fill stops at column 4 and row 3, where an outline would have
                // reached column 5 and row 4.
                c.Pen()->SetStyle(psClear);
                c.Rectangle(1, 1, 6, 5);
            },
            Picture({ "..........", ".rrrr.....", ".rrrr.....", ".rrrr.....", "..........", "..........", "..........",
                ".........." }) },
        PixelCase{ "Rectangle with a clear brush is an outline only",
            [](TCanvas& c) {
                c.Brush()->SetStyle(bsClear);
                c.Rectangle(1, 1, 6, 5);
            },
            Picture({ "..........", ".#####....", ".#...#....", ".#...#....", ".#####....", "..........", "..........",
                ".........." }) },
        PixelCase{ "Rectangle two pixels wide is all outline", [](TCanvas& c) { c.Rectangle(1, 1, 3, 5); },
            Picture({ "..........", ".##.......", ".##.......", ".##.......", ".##.......", "..........", "..........",
                ".........." }) },
        PixelCase{ "A backward-diagonal hatch rises left to right and leaves the ground",
            [](TCanvas& c) {
                // The painted pixels have x + y equal to 7 or 15, so the lines repeat every 8
                // pixels; the rest stays white.
                c.Brush()->SetStyle(bsBDiagonal);
                c.FillRect({ 0, 0, 10, 8 });
            },
            Picture({ ".......r..", "......r...", ".....r....", "....r.....", "...r......", "..r.......", ".r.......r",
                "r.......r." }) },
        PixelCase{ "DrawFocusRect inverts every other pixel of the outline",
            [](TCanvas& c) {
                // The outline runs over columns 1 to 5 and rows 1 to 4, and the pixels inverted
                // are those where x + y is even: (1,1), (1,3) and (2,4), but not (1,2).
                c.DrawFocusRect({ 1, 1, 6, 5 });
            },
            Picture({ "..........", ".#.#.#....", "..........", ".#...#....", "..#.#.....", "..........", "..........",
                ".........." }) },
        PixelCase{ "DrawFocusRect twice restores the picture",
            [](TCanvas& c) {
                // The red ground shows that the second call undoes the first by inverting again,
                // and not by painting white.
                c.FillRect({ 0, 0, 10, 8 });
                c.DrawFocusRect({ 1, 1, 6, 5 });
                c.DrawFocusRect({ 1, 1, 6, 5 });
            },
            Picture({ "rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr",
                "rrrrrrrrrr" }) }));

// Text is checked by where it paints, not by its glyphs.
QImage DrawText(const std::function<void(TCanvas&)>& Drawing)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    canvas.Brush()->SetColor(Red);
    canvas.Font()->SetColor(Black);
    Drawing(canvas);
    return image;
}

// Gives the bounds of the pixels that match Colour exactly; Colour is passed without alpha.
// Smoothed glyph edges are mixed colours and don't count. Uniting a null QRect with a rectangle
// gives that rectangle, so the result stays empty if nothing matches.
QRect Painted(const QImage& Image, QRgb Colour)
{
    QRect area;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) == Colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

QRect NotWhite(const QImage& Image)
{
    QRect area;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(CanvasText, TextOutFillsTheTextCellWithASolidBrushAndMovesThePen)
{
    TSize extent;
    TPoint penAfter;
    const QImage image = DrawText([&](TCanvas& c) {
        extent = c.TextExtent(QStringLiteral("Ag 42"));
        c.TextOut(5, 7, QStringLiteral("Ag 42"));
        penAfter = c.PenPos();
    });
    EXPECT_EQ(NotWhite(image), QRect(5, 7, extent.cx, extent.cy));
    EXPECT_EQ(penAfter, (TPoint{ 5 + extent.cx, 7 }));
    EXPECT_FALSE(Painted(image, 0xFF0000).isEmpty());
}

TEST(CanvasText, TextOutWithAClearBrushPaintsOnlyTheGlyphs)
{
    TSize extent;
    const QImage image = DrawText([&](TCanvas& c) {
        c.Brush()->SetStyle(bsClear);
        extent = c.TextExtent(QStringLiteral("Ag 42"));
        c.TextOut(5, 7, QStringLiteral("Ag 42"));
    });
    const QRect ink = NotWhite(image);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(5, 7, extent.cx, extent.cy).contains(ink));
    EXPECT_TRUE(Painted(image, 0xFF0000).isEmpty());
}

TEST(CanvasText, TextRectFillsItsRectangleAndClipsTheText)
{
    // The text starts at y 0, above the rectangle's top of 5, so its upper rows have to be
    // clipped. Right and bottom lie outside: 30 - 10 gives 20 wide and 15 - 5 gives 10 high.
    const QImage image = DrawText([](TCanvas& c) { c.TextRect({ 10, 5, 30, 15 }, 12, 0, QStringLiteral("WWWWWWWW")); });
    EXPECT_EQ(NotWhite(image), QRect(10, 5, 20, 10));
}

TEST(CanvasText, FontHeightIsCharacterHeightWhenNegativeAndCellHeightWhenPositive)
{
    TCanvas canvas;
    canvas.Font()->SetHeight(-11);
    EXPECT_EQ(canvas.Font()->ToQFont().pixelSize(), 11);
    // At 96 dots per inch 11 pixels are 11 * 72 / 96 = 8.25 points, which gives 8.
    EXPECT_EQ(canvas.Font()->Size(), 8);
    // A font may fall short of the cell by up to two pixels but must not exceed it: 20 allows 18
    // to 20.
    for (int cell : { 9, 13, 20, 40 }) {
        canvas.Font()->SetHeight(cell);
        const int height = canvas.TextHeight(QStringLiteral("0"));
        EXPECT_LE(height, cell) << cell;
        EXPECT_GE(height, cell - 2) << cell;
    }
}

TEST(CanvasHandle, DrawingWithoutAPainterRaisesAndMeasuringDoesNot)
{
    TCanvas canvas;
    EXPECT_THROW(canvas.FillRect({ 0, 0, 2, 2 }), EInvalidOperation);
    EXPECT_THROW(canvas.LineTo(3, 3), EInvalidOperation);
    EXPECT_THROW(canvas.TextOut(0, 0, QStringLiteral("x")), EInvalidOperation);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("x")), 0);
}

TEST(CanvasHandle, ClipRectIsThePaintersClipInCanvasCoordinates)
{
    QImage image(100, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    EXPECT_EQ(canvas.ClipRect(), (TRect{ 0, 0, 100, 50 }));
    // The clip is set after the translation and so is in shifted coordinates; ClipRect must give
    // 0, 0, 30, 20 and not the device's 10, 5, 40, 25.
    painter.translate(10, 5);
    painter.setClipRect(0, 0, 30, 20);
    EXPECT_EQ(canvas.ClipRect(), (TRect{ 0, 0, 30, 20 }));
}

TEST(CanvasLock, NestsInOneThreadAndKeepsOtherThreadsOut)
{
    TCanvas canvas;
    canvas.Lock();
    canvas.Lock();
    EXPECT_EQ(canvas.LockCount(), 2);
    // Starts true, so only a refused TryLock can make it false. The attempt needs a second thread,
    // as this one would just nest, and the join orders its write before the check.
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = canvas.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    canvas.Unlock();
    canvas.Unlock();
    EXPECT_EQ(canvas.LockCount(), 0);
    std::thread([&] {
        otherGotIt = canvas.TryLock();
        // The lock belongs to the thread that took it, so this thread has to release it before it
        // ends.
        if (otherGotIt)
            canvas.Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

} // namespace

namespace {

// Ellipses and rounded rectangles on a white 60 x 40 image, black pen and
// red brush, from (10, 10) to (40, 30): the right and bottom edges outside.
QImage Figure(const std::function<void(TCanvas&)>& Drawing, TPenStyle PenStyle)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Smoothing is switched on in the painter, yet the figures must come out in pure colours;
    // without this line the test for '?' would prove little.
    painter.setRenderHint(QPainter::Antialiasing);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    canvas.Pen()->SetColor(Black);
    canvas.Pen()->SetStyle(PenStyle);
    canvas.Brush()->SetColor(Red);
    Drawing(canvas);
    return image;
}

char Kind(const QImage& Image, int X, int Y)
{
    const QRgb pixel = Image.pixel(X, Y) & 0xFFFFFF;
    return pixel == 0xFFFFFF ? '.' : pixel == 0 ? '#' : pixel == 0xFF0000 ? 'r' : '?';
}

TEST(TCanvasFigures, KeepInsideTheRightAndBottomEdgesWithoutSmoothing)
{
    struct {
        const char* name;
        std::function<void(TCanvas&)> drawing;
        bool corners; // the corners of the bounds are painted
    } cases[] = {
        { "Ellipse", [](TCanvas& C) { C.Ellipse(10, 10, 40, 30); }, false },
        { "Ellipse reversed", [](TCanvas& C) { C.Ellipse(40, 30, 10, 10); }, false },
        { "RoundRect", [](TCanvas& C) { C.RoundRect(10, 10, 40, 30, 8, 8); }, false },
        { "RoundRect without corners", [](TCanvas& C) { C.RoundRect(10, 10, 40, 30, 0, 0); }, true },
    };
    for (const auto& c : cases) {
        const QImage image = Figure(c.drawing, psSolid);
        // The outline's extreme pixels lie on the first and last pixel
        // inside the bounds, in the middle of each side.
        EXPECT_EQ(Kind(image, 10, 20), '#') << c.name;
        // Right 40 and bottom 30 lie outside, so the last painted column is 39 and the last row is
        // 29.
        EXPECT_EQ(Kind(image, 39, 20), '#') << c.name;
        EXPECT_EQ(Kind(image, 25, 10), '#') << c.name;
        EXPECT_EQ(Kind(image, 25, 29), '#') << c.name;
        for (const auto& [x, y] : { std::pair{ 9, 20 }, { 40, 20 }, { 25, 9 }, { 25, 30 } })
            EXPECT_EQ(Kind(image, x, y), '.') << c.name << " " << x << "," << y;
        EXPECT_EQ(Kind(image, 25, 20), 'r') << c.name;
        // Curves leave the corners white; a corner size of 0 by 0 makes a plain rectangle, whose
        // corners are painted.
        EXPECT_EQ(Kind(image, 10, 10), c.corners ? '#' : '.') << c.name;
        EXPECT_EQ(Kind(image, 39, 29), c.corners ? '#' : '.') << c.name;
        // Pixel for pixel: no colour but the pen's, the brush's and white.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(Kind(image, x, y), '?') << c.name << " " << x << "," << y;
    }
}

TEST(TCanvasFigures, WithoutAPenTheFillIsOnePixelSmallerAndEmptyBoundsDrawNothing)
{
    const QImage filled = Figure([](TCanvas& C) { C.Ellipse(10, 10, 40, 30); }, psClear);
    EXPECT_EQ(Kind(filled, 10, 20), 'r');
    // The fill ends at column 38: column 39, where the outline would be, stays white, and so does
    // row 29.
    EXPECT_EQ(Kind(filled, 38, 20), 'r');
    EXPECT_EQ(Kind(filled, 39, 20), '.');
    EXPECT_EQ(Kind(filled, 25, 29), '.');
    for (const auto& drawing : std::initializer_list<std::function<void(TCanvas&)>>{
             [](TCanvas& C) { C.Ellipse(10, 10, 10, 30); }, [](TCanvas& C) { C.RoundRect(10, 10, 40, 10, 4, 4); } }) {
        // Drawn with a solid pen, so that a stray outline on bounds of zero width or height would
        // show.
        const QImage image = Figure(drawing, psSolid);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(Kind(image, x, y), '.') << x << "," << y;
    }
}

} // namespace
