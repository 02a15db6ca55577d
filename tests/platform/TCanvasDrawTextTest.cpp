/*
 * Checks TCanvas text layout, clipping and painter state. The measuring cases share one
 * parameterised body, which asks DrawText for the rectangle and the shortened string with no
 * painter attached. The later tests attach a QPainter on a QImage through SetHandle, draw, and
 * read pixels or painter settings back. Expected widths come from the canvas's own TextWidth, so
 * they follow whatever font it has.
 */
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCanvas.h"
#include "tests/support/QtPrinters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct MeasureCase {
    const char* name;
    QString text;
    unsigned format;
    QString box;   // the rectangle is as wide as this text
    QString shown; // the text handed back with DT_MODIFYSTRING
    int lines;
};

void PrintTo(const MeasureCase& Case, std::ostream* Out)
{
    *Out << Case.name;
}

class DrawTextMeasure : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(DrawTextMeasure, LaysTheTextOutAsTheFlagsSay)
{
    const MeasureCase& c = GetParam();
    TCanvas canvas;
    // The box is measured in the canvas's own font, so a case says how many characters fit and not
    // how many pixels.
    const int width = canvas.TextWidth(c.box);
    // The top is 5 and not 0, so that a height mistaken for the bottom edge shows up: Bottom has
    // to be 5 + height.
    TRect rect{ 10, 5, 10 + width, 500 };
    QString text = c.text;
    const int height = canvas.DrawText(text, rect, c.format | DT_CALCRECT | DT_MODIFYSTRING);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(height, c.lines * canvas.TextHeight(QStringLiteral("x")));
    EXPECT_EQ(rect.Top, 5);
    EXPECT_EQ(rect.Bottom, 5 + height);
    // Plain DT_WORDBREAK is left out because a word that is too long stays whole: twelve x can't
    // fit a box five x wide.
    if (c.format & (DT_EDITCONTROL | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        EXPECT_LE(rect.Width(), width);
    }
}

// WordBreak fits two of its three words in ten x, so 2 lines; the edit control cuts twelve x at
// five into 5 + 5 + 2, so 3 lines. EllipsisKeepsPrefixes measures its box with a single ampersand,
// as drawn, but gets the doubled one back in the string.
INSTANTIATE_TEST_SUITE_P(Canvas, DrawTextMeasure,
    ::testing::Values(MeasureCase{ "OneLine", "xx xx", DT_LEFT, "xxxxxxxxxxxxxxxxxxxx", "xx xx", 1 },
        MeasureCase{ "HardBreaks", "xx\nxx\r\nxx", DT_LEFT, "xxxxxxxxxxxxxxxxxxxx", "xx\nxx\r\nxx", 3 },
        MeasureCase{ "SingleLineKeepsBreaksInTheLine", "xx\nxx", DT_SINGLELINE, "xxxxxxxxxxxxxxxxxxxx", "xx\nxx", 1 },
        MeasureCase{ "WordBreak", "xxxx xxxx xxxx", DT_WORDBREAK, "xxxxxxxxxx", "xxxx xxxx xxxx", 2 },
        MeasureCase{ "ALongWordStaysWhole", "xxxxxxxxxxxx", DT_WORDBREAK, "xxxxx", "xxxxxxxxxxxx", 1 },
        MeasureCase{ "AnEditControlCutsALongWord", "xxxxxxxxxxxx", DT_WORDBREAK | DT_EDITCONTROL, "xxxxx",
            "xxxxxxxxxxxx", 3 },
        MeasureCase{ "EndEllipsis", "xxxxxxxxxxxx", DT_END_ELLIPSIS, "xxx...", "xxx...", 1 },
        MeasureCase{ "WordEllipsis", "xxx xxx xxx", DT_WORD_ELLIPSIS, "xxx xx...", "xxx...", 1 },
        MeasureCase{ "PathEllipsis", "xxxxxxxx/xxx", DT_PATH_ELLIPSIS, "xxx.../xxx", "xxx.../xxx", 1 },
        MeasureCase{ "EllipsisKeepsPrefixes", "x&&xxxxxxxxx", DT_END_ELLIPSIS, "x&x...", "x&&x...", 1 },
        MeasureCase{ "AFittingTextIsNotShortened", "xxx", DT_END_ELLIPSIS, "xxx", "xxx", 1 }));

TEST(CanvasDrawText, PrefixesUnderlineTheNextLetterAndMeasureWithoutTheAmpersand)
{
    TCanvas canvas;
    TRect plain{ 0, 0, 200, 50 };
    TRect prefixed = plain;
    TRect doubled = plain;
    QString a = QStringLiteral("File"), b = QStringLiteral("&File"), c = QStringLiteral("A&&B");
    canvas.DrawText(a, plain, DT_CALCRECT);
    canvas.DrawText(b, prefixed, DT_CALCRECT);
    canvas.DrawText(c, doubled, DT_CALCRECT);
    EXPECT_EQ(prefixed, plain);
    EXPECT_EQ(doubled.Width(), canvas.TextWidth(QStringLiteral("A&B")));

    // Drawn, the underline runs below the F only.
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    canvas.SetHandle(&painter);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(0);
    TRect rect{ 0, 0, 60, 20 };
    canvas.DrawText(b, rect, DT_LEFT);
    painter.end();
    const int underline = canvas.Font()->ToQFont().pixelSize() + 1;
    int inkedRow = -1;
    // Searching upwards finds the lowest row where columns 1 and 2 are both pure black, taken as
    // the underline. If there is none, -1 remains, and the ASSERT below stops before it is used as
    // a pixel row.
    for (int y = image.height() - 1; y > 0 && inkedRow < 0; --y)
        if ((image.pixel(1, y) & 0xFFFFFF) == 0 && (image.pixel(2, y) & 0xFFFFFF) == 0)
            inkedRow = y;
    ASSERT_GT(inkedRow, 0);
    EXPECT_LE(inkedRow, underline + 2);
    const int fWidth = canvas.TextWidth(QStringLiteral("F"));
    EXPECT_NE(image.pixel(fWidth + 1, inkedRow) & 0xFFFFFF, 0u);
}

TEST(CanvasDrawText, StatesRestoreTheClip)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    const int saved = canvas.SaveState();
    EXPECT_EQ(canvas.IntersectClipRect({ 0, 0, 5, 5 }), 2);
    EXPECT_EQ(canvas.ClipRect(), (TRect{ 0, 0, 5, 5 }));
    // The two rectangles have nothing in common, so the result is 1, against 2 for the rectangle
    // above.
    EXPECT_EQ(canvas.IntersectClipRect({ 10, 10, 15, 15 }), 1);
    canvas.RestoreState(saved);
    EXPECT_EQ(canvas.ClipRect(), (TRect{ 0, 0, 20, 20 }));
}

// Text drawn without a clip saves no painter state, yet leaves the painter
// as it found it.
TEST(CanvasDrawText, UnclippedTextLeavesThePainterAsItWas)
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(7);
    painter.setFont(font);
    painter.setPen(QColor(0x12, 0x34, 0x56));
    painter.setLayoutDirection(Qt::RightToLeft);
    // Read back from the painter, since setFont resolves the font against the device and the
    // stored one may differ.
    const QFont fontBefore = painter.font();
    TCanvas canvas;
    canvas.SetHandle(&painter);
    canvas.Font()->SetColor(0x0000FF);
    QString text = QStringLiteral("Tekst");
    TRect box{ 0, 0, 60, 20 };
    canvas.DrawText(text, box, DT_NOCLIP | DT_SINGLELINE);
    EXPECT_EQ(painter.font(), fontBefore);
    EXPECT_EQ(painter.pen().color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(painter.layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(painter.hasClipping());
    // It drew, in the canvas's colour (red, smoothed towards white).
    bool red = false;
    // Blue under 100 rejects white, whose blue is 255, but accepts glyph pixels that are mostly
    // covered.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red = red || (qRed(image.pixel(x, y)) > 200 && qBlue(image.pixel(x, y)) < 100);
    EXPECT_TRUE(red);
}

} // namespace
