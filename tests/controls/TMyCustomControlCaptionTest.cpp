/*
 * Checks where a caption lands, how it is shortened or wrapped, and in which colour it is drawn.
 * Some tests call DrawCaption or GetTextRect and read the result from the rectangle and text they
 * pass in. The others have a control print itself into an image through DrawCaptionOf and examine
 * the pixels that are not white. That second way needs a white control, because its background
 * would otherwise count as text.
 */
#include "ControlFixture.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Vcl::Morvctrls;

namespace {

// Where a caption lands: the caption drawn in black on white by a 120 x 40
// control, and the box around its black pixels.
struct Drawn {
    QImage image;
    QRect ink;
};

// Leaves its settings on the control: later calls on the same control still have DrawsCaption on,
// no style elements and a black font. Without style elements the font's own colour is used, which
// makes the text black whatever the style says.
Drawn DrawCaptionOf(TTestControl& Control)
{
    Control.DrawsCaption = true;
    Control.SetStyleElements({});
    Control.Font()->SetColor(Black);
    QImage image(Control.Width(), Control.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TMyCustomControl::PrintControlTo(&Control, &painter, 0, 0, PRF_CLIENT, nullptr, false, nullptr);
    painter.end();
    // Starts empty and grows by one pixel's rectangle at a time, so it stays empty when nothing
    // was drawn. As in any QRect, right() and bottom() are the last pixels inside.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != White)
                ink |= QRect(x, y, 1, 1);
    return { image, ink };
}

TEST(Caption, CentringHalvesTheFreeSpaceByAnArithmeticShift)
{
    TCanvas canvas;
    const int width = canvas.TextWidth(QStringLiteral("Wide"));
    // The free width is shifted right by one, which rounds down: 5 >> 1 is 2 and -5 >> 1 is -3. A
    // division by two would round towards zero and give -2 for the narrow box. The boxes are built
    // from the measured text width, so the cases hold for any font.
    struct {
        int boxWidth;
        int expectedLeft;
    } cases[] = {
        { width + 5, 2 },  // odd free width: one pixel nearer the left
        { width - 5, -3 }, // negative free width: one pixel further left
        { width + 4, 2 },
    };
    for (const auto& c : cases) {
        TRect rect{ 0, 0, c.boxWidth, 30 };
        QString text = QStringLiteral("Wide");
        TMyCustomControl::DrawCaption(&canvas, rect, text, taCenter, taAlignTop, DT_CALCRECT, ecNormal);
        EXPECT_EQ(rect.Left, c.expectedLeft) << c.boxWidth;
        EXPECT_EQ(rect.Width(), width);
    }
}

TEST(Caption, MeasuringDrawsNothingAndPlacesTheText)
{
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.SetHandle(&painter);
    canvas.Font()->SetColor(Black);
    TRect rect{ 0, 0, 100, 40 };
    QString text = QStringLiteral("Text");
    // With DT_CALCRECT the rectangle is an output: it comes back as wide as the text and moved to
    // the right and bottom edges of the box. The black font and the white image would reveal any
    // pixel drawn on the way.
    TMyCustomControl::DrawCaption(&canvas, rect, text, taRightJustify, taAlignBottom, DT_CALCRECT, ecNormal);
    painter.end();
    EXPECT_EQ(image, [] {
        QImage white(100, 40, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
    EXPECT_EQ(rect.Right, 100);
    EXPECT_EQ(rect.Bottom, 40);
    EXPECT_EQ(rect.Width(), canvas.TextWidth(QStringLiteral("Text")));
}

TEST(Caption, IsPlacedByTheAlignments)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "caption", { 0, 0, 120, 40 }, White);
    control.SetCaption(QStringLiteral("Ab"));
    // The limits follow from the 120 x 40 control, whose last column is 119 and last row 39: 119 -
    // 3 = 116 and 39 - 3 = 36. The slack is for the blank space that glyphs leave around their
    // ink.
    struct {
        TAlignment horizontal;
        TVerticalAlignment vertical;
        bool left, right, top, bottom; // touches (within 3 px) that edge
    } cases[] = {
        { taLeftJustify, taAlignTop, true, false, true, false },
        { taRightJustify, taAlignBottom, false, true, false, true },
        { taCenter, taVerticalCenter, false, false, false, false },
    };
    for (const auto& c : cases) {
        control.SetAlignment(c.horizontal);
        control.SetVerticalAlignment(c.vertical);
        const QRect ink = DrawCaptionOf(control).ink;
        // An empty QRect has left and top 0, which would pass as touching those edges, so a
        // missing caption has to stop the test here.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(ink.left() <= 3, c.left);
        EXPECT_EQ(ink.right() >= 116, c.right);
        EXPECT_EQ(ink.top() <= 3, c.top);
        EXPECT_EQ(ink.bottom() >= 36, c.bottom);
        if (c.horizontal == taCenter) {
            EXPECT_LE(std::abs((ink.left() + ink.right()) / 2 - 60), 3);
        }
    }
}

TEST(Caption, ATooLongCaptionEndsInAnEllipsisAndKeepsItsAlignment)
{
    TCanvas canvas;
    const QString caption = QStringLiteral("A caption far too long for its box");
    TRect rect{ 0, 0, 80, 20 };
    QString text = caption;
    // DT_MODIFYSTRING writes the shortened text back into text, which is why a copy of the caption
    // is passed. Without its three dots, the result must be the beginning of the caption.
    TMyCustomControl::DrawCaption(&canvas, rect, text, taRightJustify, taAlignTop,
        DT_CALCRECT | DT_END_ELLIPSIS | DT_MODIFYSTRING, ecNormal);
    EXPECT_TRUE(text.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(caption.startsWith(text.chopped(3)));
    EXPECT_LE(rect.Width(), 80);
    EXPECT_EQ(rect.Right, 80);
}

TEST(Caption, UpperCaseIsDrawnWithoutChangingTheCaption)
{
    auto form = ShownForm(200, 100);
    TTestControl lower(form.get(), "lower", { 0, 0, 120, 40 }, White);
    TTestControl upper(form.get(), "upper", { 0, 0, 120, 40 }, White);
    lower.SetCaption(QStringLiteral("ABC"));
    upper.SetCaption(QStringLiteral("abc"));
    upper.SetCharCase(ecUpperCase);
    // The two controls differ just in caption and CharCase, so equal images mean that the capitals
    // were made while drawing.
    EXPECT_EQ(DrawCaptionOf(upper).image, DrawCaptionOf(lower).image);
    EXPECT_EQ(upper.Caption(), QStringLiteral("abc"));
}

TEST(Caption, AWrappedCaptionTallerThanTheBoundsIsCentredAndClippedAtBothEdges)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "wrapped", { 0, 0, 40, 14 }, White);
    control.SetWordWrap(true);
    control.SetCaption(QStringLiteral("one two three four"));
    TCanvas canvas;
    TRect rect{ 0, 0, 40, 14 };
    QString text = control.Caption();
    // The rectangle passed last receives the height of the wrapped text, centred on the bounds, so
    // it may reach beyond them on both sides.
    control.GetTextRect(&canvas, text, DT_WORDBREAK | DT_EDITCONTROL, { 0, 0, 40, 14 }, rect);
    EXPECT_GT(rect.Height(), 14);
    EXPECT_LT(rect.Top, 0);
    EXPECT_GT(rect.Bottom, 14);
    // Again the halving rounds down. A text 31 high has -17 pixels free, so Top is -9 and Bottom
    // 22, which add up to 13, one less than 14. At an even height such as 30 they are -8 and 22
    // and add up to 14.
    EXPECT_EQ(rect.Top + rect.Bottom, 14 - ((14 - rect.Height()) & 1));
    // Drawn, the text fills the box to both edges and nothing spills.
    const QRect ink = DrawCaptionOf(control).ink;
    EXPECT_LE(ink.top(), 1);
    EXPECT_GE(ink.bottom(), 12);
}

TEST(Caption, NothingIsDrawnWithoutACaptionOrWithShowCaptionOff)
{
    auto form = ShownForm(200, 100);
    TTestControl control(form.get(), "blank", { 0, 0, 120, 40 }, White);
    EXPECT_TRUE(DrawCaptionOf(control).ink.isEmpty());
    TRect untouched{ 1, 2, 3, 4 };
    // Without a caption DrawText must return before it writes to the rectangle; the odd values
    // would show a change.
    control.DrawText(control.Canvas(), { 0, 0, 120, 40 }, untouched);
    EXPECT_EQ(untouched, (TRect{ 1, 2, 3, 4 }));
    control.SetCaption(QStringLiteral("Shown"));
    EXPECT_FALSE(DrawCaptionOf(control).ink.isEmpty());
    control.SetShowCaption(false);
    EXPECT_TRUE(DrawCaptionOf(control).ink.isEmpty());
}

TEST(Caption, ColourIsTheStylesPanelTextOrTheFontsWithoutTheStylesFont)
{
    // The font is red throughout, so a system colour in the first two checks shows that the style
    // decides, and that it tells enabled from disabled.
    TTestControl control(nullptr, "colour", { 0, 0, 50, 20 }, White);
    control.Font()->SetColor(Red);
    EXPECT_EQ(control.GetCurrentFontColor(), ColorToRGB(clBtnText));
    control.SetEnabled(false);
    EXPECT_EQ(control.GetCurrentFontColor(), ColorToRGB(clGrayText));
    // This set lacks the style's font element. The control is still disabled, yet its own red is
    // used and not the grey.
    control.SetStyleElements({ seClient, seBorder });
    EXPECT_EQ(control.GetCurrentFontColor(), Red);
}

} // namespace
