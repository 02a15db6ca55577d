/*
 * Drives a square gauge window through synthetic mouse events, hiding and showing, and named
 * layouts, and checks its geometry, fonts, texts and needle. The mouse tests work in screen
 * coordinates: a drag is a press, two moves and a release sent straight to the window, which
 * moves, resizes or closes in response. Windows that need a place on the screen are shown and
 * waited for first, while tests of texts and layouts use a form that is never shown. The last test
 * draws the layouts on one sheet for people to look at.
 */
#include "controls/TForm1.h"
#include "controls/TGaugeLayout.h"
#include "platform/vcl/TAdvSmoothGauge.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Expected positions are derived from this area, so the tests do not assume a screen size or an
// origin at 0,0.
QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The bounds are set before showing, so the window starts out with them; the wait makes sure it is
// on screen before input is sent.
std::unique_ptr<TForm1> ShownGauge(const QRect& Bounds)
{
    auto form = std::make_unique<TForm1>(nullptr);
    form->setGeometry(Bounds);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

// A mouse event at a point of the screen, as the window gets it.
void Mouse(TForm1& Form, QEvent::Type Type, QPoint Global, Qt::MouseButtons Held,
    Qt::KeyboardModifiers Keys = Qt::NoModifier)
{
    // Qt reports a move with no button of its own; what is held goes in the separate Held
    // argument, which for a release no longer contains the released button.
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Worked out afresh for each event, because the window may have moved since the last one. The
    // screen point is the steady one during a drag.
    const QPoint local = Global - Form.geometry().topLeft();
    QMouseEvent event(Type, local, Global, button, Held, Keys);
    QCoreApplication::sendEvent(&Form, &event);
}

// Drags the window by Delta with the left button, in two moves.
void Drag(TForm1& Form, QPoint Delta, Qt::KeyboardModifiers Keys = Qt::NoModifier)
{
    // The start point is fixed once, in screen coordinates, so the window's own movement does not
    // add to Delta.
    const QPoint from = Form.geometry().topLeft() + QPoint(150, 150);
    Mouse(Form, QEvent::MouseButtonPress, from, Qt::LeftButton, Keys);
    Mouse(Form, QEvent::MouseMove, from + Delta / 2, Qt::LeftButton, Keys);
    Mouse(Form, QEvent::MouseMove, from + Delta, Qt::LeftButton, Keys);
    Mouse(Form, QEvent::MouseButtonRelease, from + Delta, Qt::NoButton, Keys);
}

TEST(TForm1, DialTexts)
{
    struct TCase {
        const char* Name;
        const char* Unit;
        const char* Text;
    };
    // A short name and unit share a line; longer ones take two, with the shorter line indented by
    // spaces. When both are equal the text appears once, and without a name there is no text at
    // all.
    const TCase cases[] = {
        { "abc", "rpm", "abc rpm" },
        { "Injection", "ms", "Injection\r\n     ms" },
        { "AB", "123456789", "      AB\r\n123456789" },
        { "bar", "bar", " bar" },
        { "Pressure", "Pressure", "\r\nPressure" },
        { "Name", "", "Name" },
        { "", "V", "" },
    };
    for (const TCase& c : cases) {
        TForm1 form(nullptr);
        form.SetGaugeText(QString::fromLatin1(c.Name));
        form.SetGaugeUnit(QString::fromLatin1(c.Unit));
        EXPECT_EQ(form.Gauge()->DialText, QString::fromLatin1(c.Text)) << c.Name << "/" << c.Unit;
    }
}

TEST(TForm1, FontsAndDivisionsFollowTheHeight)
{
    struct TCase {
        int Side, Dial, Value, Line;
    };
    // The sizes do not simply scale: a third of 15 would be 5, but the value font at a side of 100
    // is expected to be 8.
    for (const TCase& c : { TCase{ 300, 13, 15, 5 }, TCase{ 100, 4, 8, 1 } }) {
        auto form = ShownGauge({ 100, 100, c.Side, c.Side });
        EXPECT_EQ(form->Gauge()->DialFont()->Size(), c.Dial) << c.Side;
        EXPECT_EQ(form->Gauge()->ValueFont()->Size(), c.Value) << c.Side;
        EXPECT_EQ(form->Gauge()->DivisionWidth, c.Line) << c.Side;
    }
}

TEST(TForm1, DraggedMostlyOffTheMonitorCloses)
{
    // With 100 of 300 pixels left on the monitor, a third, the window closes; with 120, or 40
    // percent, it stays.
    const QRect area = ScreenArea();
    for (const auto& [left, closes] : { std::pair{ 100, true }, std::pair{ 120, false } }) {
        auto form = ShownGauge({ area.left() + 50, area.top() + 50, 300, 300 });
        // Leaves `left` pixels of the window's width on the monitor.
        const int target = area.right() + 1 - left;
        // QRect's right() is the last pixel inside, hence the + 1 in the target. On a monitor 1920
        // wide starting at 0, leaving 100 pixels means x = 1820.
        Drag(*form, { target - form->x(), 0 });
        EXPECT_EQ(form->isVisible(), !closes) << left;
        if (!closes) {
            EXPECT_EQ(form->RestBounds(), QRect(target, area.top() + 50, 300, 300));
        }
        // The window turns translucent while it is dragged and must be opaque again after the
        // release, whether it closed or not.
        EXPECT_EQ(form->windowOpacity(), 1.0);
    }
}

TEST(TForm1, DoubleClickClosesButADoublePressThenDragMoves)
{
    const QRect area = ScreenArea();
    auto form = ShownGauge({ area.left() + 50, area.top() + 50, 300, 300 });
    const QPoint at = form->geometry().topLeft() + QPoint(150, 150);
    Mouse(*form, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(*form, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // Qt sends the second press of a double click as this event in place of a press, so the window
    // has to begin a possible drag from it as well.
    Mouse(*form, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Mouse(*form, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_FALSE(form->isVisible());

    // Same bounds as the first window, so the point computed from that one is still right here.
    auto kept = ShownGauge({ area.left() + 50, area.top() + 50, 300, 300 });
    Mouse(*kept, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(*kept, QEvent::MouseButtonRelease, at, Qt::NoButton);
    Mouse(*kept, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Mouse(*kept, QEvent::MouseMove, at + QPoint(30, 20), Qt::LeftButton);
    EXPECT_LT(kept->windowOpacity(), 1.0);
    Mouse(*kept, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::NoButton);
    EXPECT_TRUE(kept->isVisible());
    // The window follows the pointer by 30,20, from an offset of 50,50 to 80,70.
    EXPECT_EQ(kept->pos(), QPoint(area.left() + 80, area.top() + 70));
}

TEST(TForm1, ResizingWithCtrlStaysSquare)
{
    const QRect area = ScreenArea();
    auto form = ShownGauge({ area.left() + 10, area.top() + 10, 300, 300 });
    // Freely resized, 300 x 300 would become 400 x 250; the height decides and the width follows
    // it.
    Drag(*form, { 100, -50 }, Qt::ControlModifier);
    EXPECT_EQ(form->size(), QSize(250, 250));
    EXPECT_EQ(form->RestBounds().size(), QSize(250, 250));
}

TEST(TForm1, RememberedBoundsOnAVanishedMonitorComeBack)
{
    auto form = std::make_unique<TForm1>(nullptr);
    // A position assumed to lie beyond the primary screen, standing for a monitor that has gone;
    // showing the form must bring all of it back into view.
    form->SetRestBounds({ 5000, 4000, 300, 300 });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(ScreenArea().contains(form->geometry())) << form->geometry().x() << "," << form->geometry().y();
}

TEST(TForm1, AnimationOffAfterAHideAndBackWithTheNextValue)
{
    for (const char* layout : { "TForm1", "TForm5" }) {
        SCOPED_TRACE(layout);
        auto form = ShownGauge({ 100, 100, 300, 300 });
        ASSERT_TRUE(form->TakeLayout(QString::fromLatin1(layout)));
        // Until a value arrives the needle must not sweep, or the gauge would run up from its
        // resting place. The second value is the one that may animate.
        EXPECT_FALSE(form->Gauge()->Animation()) << "the first value jumps";
        form->SetGaugeValue(1);
        EXPECT_TRUE(form->Gauge()->Animation());
        form->hide();
        // Hiding switches the animation off, so the next value after it can be the one that brings
        // it back.
        EXPECT_FALSE(form->Gauge()->Animation());
        form->SetGaugeValue(2);
        EXPECT_TRUE(form->Gauge()->Animation());
        EXPECT_EQ(form->GetGaugeValue(), 2);
    }
}

// Guards the remembered setting. A second hide finds the animation already off and must not
// remember that as the state to restore; a hide before the first value meets the same off state.
TEST(TForm1, HidingBeforeAnyValueOrTwiceKeepsTheAnimation)
{
    const struct {
        const char* Name;
        bool ValueFirst;
        int Hides;
    } cases[] = { { "hidden before its first value", false, 1 }, { "hidden twice", true, 2 } };
    for (const auto& c : cases) {
        auto form = ShownGauge({ 100, 100, 300, 300 });
        if (c.ValueFirst)
            form->SetGaugeValue(1);
        for (int i = 0; i < c.Hides; ++i) {
            form->hide();
            form->show();
        }
        form->SetGaugeValue(3);
        EXPECT_TRUE(form->Gauge()->Animation()) << c.Name;
    }
}

TEST(TForm1, EverySizeTheWindowIsGivenStaysSquare)
{
    const QRect area = ScreenArea();
    auto form = ShownGauge({ area.left() + 10, area.top() + 10, 300, 300 });
    // 400 x 250 becomes 250 x 250. Together with 180 x 260 becoming 260 x 260 below, this shows
    // that the height rules and not the smaller side.
    form->SetBounds(area.left() + 20, area.top() + 20, 400, 250);
    EXPECT_EQ(form->size(), QSize(250, 250));
    form->hide();
    form->SetRestBounds({ area.left() + 30, area.top() + 30, 180, 260 });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->size(), QSize(260, 260));
}

TEST(TForm1, LayoutsByClassName)
{
    struct TCase {
        const char* Name;
        int Size;
        double Minimum, Maximum;
        const char* Text;
    };
    const TCase cases[] = {
        { "TForm1", 300, 0, 10, "x1000 rpm" },
        { "TForm2", 200, 0, 50, "B1 [ms]" },
        { "TForm3", 200, 0, 50, "G1 [ms]" },
        { "TForm4", 250, 0, 100, "%" },
        { "TForm5", 220, 0, 5, "bar" },
        { "TForm6", 220, -40, 80, "\u00B0C" },
        { "TForm7", 220, 0, 5, "V" },
        { "TForm8", 220, 0, 15, "V" },
    };
    // One form takes the layouts in turn, so each must replace the size, range and text left by
    // the one before.
    TForm1 form(nullptr);
    for (const TCase& c : cases) {
        ASSERT_TRUE(form.TakeLayout(QString::fromLatin1(c.Name))) << c.Name;
        EXPECT_EQ(form.size(), QSize(c.Size, c.Size)) << c.Name;
        EXPECT_EQ(form.Gauge()->MinimumValue, c.Minimum) << c.Name;
        EXPECT_EQ(form.Gauge()->MaximumValue, c.Maximum) << c.Name;
        EXPECT_EQ(form.Gauge()->DialText, QString::fromUtf8(c.Text)) << c.Name;
    }
    EXPECT_FALSE(form.TakeLayout(QStringLiteral("TForm9")));
    // Once a name and unit have been given they win over the layout's own text: TForm8 would show
    // "V", but "T V" remains.
    form.SetGaugeText(QStringLiteral("T"));
    form.SetGaugeUnit(QStringLiteral("V"));
    form.TakeLayout(QStringLiteral("TForm8"));
    EXPECT_EQ(form.Gauge()->DialText, QStringLiteral("T V"));
}

// Finds the caption's rectangle by comparing two pictures, then moves the needle through its range
// and looks for needle pixels inside that rectangle.
TEST(TForm1, TheNeedleNeverCrossesTheDialText)
{
    for (int design = 1; design <= 8; ++design) {
        SCOPED_TRACE(design);
        TForm1 form(nullptr);
        form.TakeLayout(QStringLiteral("TForm%1").arg(design));
        TAdvSmoothGauge& gauge = *form.Gauge();
        // With animation on, a grab could catch the needle on its way instead of at the value just
        // set.
        gauge.SetAnimation(false);
        const double low = gauge.MinimumValue, high = gauge.MaximumValue;
        // Where the dial text stands: what it adds to a dial whose needle points up.
        gauge.SetValue((low + high) / 2);
        const QImage with = form.grab().toImage();
        // Takes the text out and keeps it for putting back. The needle does not move between the
        // two grabs, so the differing pixels belong to the text.
        const QString text = std::exchange(gauge.DialText, QString());
        const QImage without = form.grab().toImage();
        QRect caption;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    caption |= QRect(x, y, 1, 1);
        // An empty rectangle would give the loops below nothing to look at, and the test would
        // pass without checking anything.
        ASSERT_FALSE(caption.isEmpty());
        gauge.DialText = text;
        // The needle, the only red on the dial there, swept over the scale and past both ends.
        for (int step = -1; step <= 21; ++step) {
            // Steps -1 and 21 lie a twentieth of the range outside the scale. For the range -40 to
            // 80 they ask for -46 and 86.
            gauge.SetValue(low + (high - low) * step / 20);
            const QImage image = form.grab().toImage();
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                for (int x = caption.left(); x <= caption.right(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // Red must be strong and more than twice both green and blue, which leaves out
                    // white, grey and black pixels and the faint edges of the needle.
                    ASSERT_FALSE(qRed(pixel) > 120 && qRed(pixel) > 2 * qGreen(pixel) && qRed(pixel) > 2 * qBlue(pixel))
                        << "value " << gauge.Value() << " at " << x << "," << y;
                }
        }
    }
}

TEST(TForm1, RendersTheEightLayouts)
{
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Four columns and two rows of 310-pixel cells: room for the largest layout, 300, and a gap of
    // 10.
    QImage sheet(4 * 310, 2 * 310, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const double values[] = { 3.25, 12.5, 9.8, 42, 1.15, 71.4, 4.1, 13.6 };
    for (int i = 0; i < 8; ++i) {
        TForm1 form(nullptr);
        form.TakeLayout(QStringLiteral("TForm%1").arg(i + 1));
        // The first value jumps into place, so the grab that follows shows the needle at its final
        // position.
        form.SetGaugeValue(values[i]);
        const QImage image = form.grab().toImage();
        // Centres smaller gauges in their cell. For i = 5, 220 pixels wide, both x and y come to
        // 310 + 40 = 350.
        painter.drawImage(QPoint((i % 4) * 310 + (300 - image.width()) / 2, (i / 4) * 310 + (300 - image.height()) / 2),
            image);
    }
    painter.end();
    ASSERT_TRUE(sheet.save(folder + QStringLiteral("/gauges.png")));
}

} // namespace
