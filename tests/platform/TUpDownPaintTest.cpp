// The arrow buttons are drawn once for each look and copied since: every
// up-down must still show its own size, its own pressed arrow and the
// colours of its state.
#include "platform/vcl/TForm.h"
#include "platform/vcl/TUpDown.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compares grabbed pictures of three controls on one form, so that a picture kept for one look and
// wrongly used for another shows up as a difference or a false match.
TEST(TUpDownPaint, EachShowsItsOwnSizePressedArrowAndState)
{
    TForm form(nullptr);
    form.resize(200, 100);
    const auto make = [&form](int Left, int Width, int Height) {
        auto* upDown = new TUpDown(&form);
        upDown->SetParent(&form);
        upDown->setGeometry(Left, 0, Width, Height);
        return upDown;
    };
    TUpDown* pressedOne = make(0, 17, 21);
    TUpDown* other = make(30, 17, 21);
    TUpDown* large = make(60, 25, 30);
    form.show();
    const auto picture = [](TUpDown* UpDown) { return UpDown->grab().toImage(); };
    const QImage released = picture(other);
    ASSERT_EQ(picture(pressedOne), released);
    // The larger control's top-left part must differ, or it was given the picture of the 17 by 21
    // size.
    EXPECT_NE(picture(large).copy(0, 0, 17, 21), released);

    // Point (8, 4) is in the upper half, so the up arrow is the one pressed.
    QTest::mousePress(pressedOne, Qt::LeftButton, {}, QPoint(8, 4));
    const QImage pressed = picture(pressedOne);
    EXPECT_NE(pressed.copy(0, 0, 17, 10), released.copy(0, 0, 17, 10));
    // Of the 21 rows, 0 to 9 and 11 to 20 are compared; the middle row 10 belongs to neither
    // check.
    EXPECT_EQ(pressed.copy(0, 11, 17, 10), released.copy(0, 11, 17, 10));
    EXPECT_EQ(picture(other), released);
    QTest::mouseRelease(pressedOne, Qt::LeftButton, {}, QPoint(8, 4));
    EXPECT_EQ(picture(pressedOne), released);

    // Disabling one control must change its own look only, and enabling it must bring the first
    // look back.
    other->SetEnabled(false);
    EXPECT_NE(picture(other), released);
    EXPECT_EQ(picture(pressedOne), released);
    other->SetEnabled(true);
    EXPECT_EQ(picture(other), released);
}

// The copy holds exactly what the style draws over the up-down's background.
TEST(TUpDownPaint, TheCopyIsWhatTheStyleDraws)
{
    TForm form(nullptr);
    auto* upDown = new TUpDown(&form);
    upDown->SetParent(&form);
    upDown->setGeometry(0, 0, 19, 24);
    form.show();
    QImage drawn(upDown->size(), QImage::Format_ARGB32_Premultiplied);
    // The style may leave pixels uncovered, so the background has to be there first.
    drawn.fill(upDown->palette().color(upDown->backgroundRole()));
    QPainter painter(&drawn);
    // The height of 24 splits into two buttons of 12 rows each.
    const QRect halves[] = { { 0, 0, 19, 12 }, { 0, 12, 19, 12 } };
    for (const QRect& half : halves) {
        QStyleOptionButton button;
        button.initFrom(upDown);
        button.rect = half;
        button.state |= QStyle::State_Raised;
        upDown->style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, upDown);
        QStyleOption arrow;
        arrow.initFrom(upDown);
        // The arrow's area is inset to 15 by 10 pixels within the 19 by 12 button.
        arrow.rect = half.adjusted(2, 1, -2, -1);
        upDown->style()->drawPrimitive(half.top() == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &arrow, &painter, upDown);
    }
    painter.end();
    // Images of different formats never compare equal, so the grab is converted to the format
    // drawn uses.
    EXPECT_EQ(upDown->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
}

} // namespace
