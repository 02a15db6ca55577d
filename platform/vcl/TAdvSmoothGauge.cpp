/*
 * Draws a round gauge whose needle glides to a new value. SetValue stores the value in FValue at
 * once, while FNeedle holds the position drawn and follows through FMotion, whose steps ask for a
 * repaint. paintEvent turns values into angles with AngleOf and takes the digits from FValue, so
 * they jump to the new value while the needle is still moving.
 */
#include "platform/vcl/TAdvSmoothGauge.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/GraphicsColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int MotionMs = 400;

// A point at Radius from Centre towards Angle (degrees clockwise from three o'clock).
QPointF Towards(QPointF Centre, double Radius, double Angle)
{
    // Widget y grows downwards, so a growing angle turns clockwise on screen: 90 degrees lies
    // below the centre.
    const double a = qDegreesToRadians(Angle);
    return { Centre.x() + Radius * std::cos(a), Centre.y() + Radius * std::sin(a) };
}

// QPainter's arc angles: degrees counter-clockwise from three o'clock, in sixteenths.
int QtAngle(double Angle)
{
    // The minus sign reverses the direction of turning: 90 degrees clockwise becomes -1440.
    return static_cast<int>(std::lround(-Angle * 16));
}

} // namespace

TAdvSmoothGauge::TAdvSmoothGauge(QWidget* Parent)
    : QWidget(Parent)
    , FDialFont(std::make_unique<TFont>())
    , FValueFont(std::make_unique<TFont>())
{
    FDialFont->SetName(QStringLiteral("Tahoma"));
    FValueFont->SetName(QStringLiteral("Symbol"));
    FMotion.setDuration(MotionMs);
    FMotion.setEasingCurve(QEasingCurve::OutCubic);
    connect(&FMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
        FNeedle = Value.toDouble();
        update();
    });
}

TAdvSmoothGauge::~TAdvSmoothGauge() = default;

void TAdvSmoothGauge::SetAnimation(bool Value)
{
    FAnimation = Value;
    // Stopping in mid-motion would leave the needle between two values, so it jumps to the stored
    // one.
    if (!Value && FMotion.state() == QAbstractAnimation::Running) {
        FMotion.stop();
        FNeedle = FValue;
        update();
    }
}

void TAdvSmoothGauge::SetValue(double Value)
{
    // Setting the same value again neither restarts the motion nor calls OnValueChanged.
    if (Value == FValue)
        return;
    FValue = Value;
    FMotion.stop();
    if (FAnimation && isVisible()) {
        // Starts from where the needle is now: if it has reached 30 on its way from 0 to 50, a new
        // value of 80 moves it from 30 to 80 without a jump.
        FMotion.setStartValue(FNeedle);
        FMotion.setEndValue(Value);
        FMotion.start();
    } else {
        FNeedle = Value;
        update();
    }
    if (OnValueChanged)
        OnValueChanged(nullptr);
}

double TAdvSmoothGauge::AngleOf(double Value) const
{
    const double range = MaximumValue - MinimumValue;
    // Values outside the range stop at the ends of the arc, and an empty range gives the start
    // angle instead of dividing by 0. With a range of 0 to 200 and an arc from 135 to 405 degrees,
    // 50 is a share of 0.25 and gives 202.5.
    const double share = range != 0 ? std::clamp((Value - MinimumValue) / range, 0.0, 1.0) : 0;
    return Arc.StartAngle + share * (Arc.EndAngle - Arc.StartAngle);
}

QRectF TAdvSmoothGauge::DialTextRect() const
{
    const double side = std::min(width(), height());
    const double radius = side / 2 - 2;
    const int lines = static_cast<int>(DialText.count(QLatin1Char('\n'))) + 1;
    // As high as its lines need where the font's lines are higher than the
    // quarter radius the dial leaves them.
    const double needed = lines * QFontMetricsF(FDialFont->ToQFont()).lineSpacing();
    // At radius 100 the box starts 52 below the centre and is 24 high; two lines of 15 need 30 and
    // stretch it downwards.
    return { width() / 2.0 - radius, height() / 2.0 + radius * 0.52, 2 * radius, std::max(radius * 0.24, needed) };
}

void TAdvSmoothGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = side / 2 - 2;
    // A side of 12 pixels or less gives a radius of at most 4, and nothing is drawn.
    if (radius <= 4)
        return;
    // Rim and face.
    painter.setPen(QPen(QColor(0x50, 0x50, 0x58), std::max(2.0, side / 40)));
    painter.setBrush(QColor(0x20, 0x24, 0x2C));
    painter.drawEllipse(centre, radius, radius);
    const double scale = radius * 0.82;
    // Threshold band from its own start angle over its sweep, limited to the span around its centre.
    const TThreshold& t = Arc.Threshold;
    if (t.Span > 0 && t.SweepAngle != 0) {
        // The later start and the earlier end win: a span from 300 to 380 degrees and a sweep of
        // 100 from 320 give a band from 320 to 380.
        const double from = std::max(AngleOf(t.Center - t.Span / 2), t.StartAngle);
        const double to = std::min(AngleOf(t.Center + t.Span / 2), t.StartAngle + t.SweepAngle);
        if (to > from) {
            const QRectF box(centre.x() - scale, centre.y() - scale, 2 * scale, 2 * scale);
            painter.setPen(
                QPen(GraphicsColor::ToQColor(t.Color), std::max(3.0, side / 30), Qt::SolidLine, Qt::FlatCap));
            // Negative because drawArc turns counter-clockwise for a positive span.
            painter.drawArc(box, QtAngle(from), -static_cast<int>(std::lround((to - from) * 16)));
        }
    }
    // Divisions, subdivisions and their numbers.
    const int divisions = std::max(DivisionCount, 1);
    const int subdivisions = std::max(SubDivisionCount, 1);
    const QColor tick(0xE8, 0xE8, 0xE8);
    QFont numbers = FDialFont->ToQFont();
    // The numbers scale with the gauge instead of keeping the dial font's size: a side of 280
    // gives 10 points, and 5 is the least.
    numbers.setPointSizeF(std::max(5.0, side / 28));
    painter.setFont(numbers);
    // The end is included so that both ends of the arc get a tick: 10 divisions of 5 subdivisions
    // make 51 ticks, 11 of them major and numbered.
    for (int d = 0; d <= divisions * subdivisions; ++d) {
        const double angle = Arc.StartAngle + (Arc.EndAngle - Arc.StartAngle) * d / (divisions * subdivisions);
        const bool major = d % subdivisions == 0;
        painter.setPen(QPen(tick, major ? DivisionWidth : 1));
        painter.drawLine(Towards(centre, scale, angle), Towards(centre, scale * (major ? 0.86 : 0.93), angle));
        if (major) {
            const double value = MinimumValue + (MaximumValue - MinimumValue) * d / (divisions * subdivisions);
            const QPointF at = Towards(centre, scale * 0.72, angle);
            const QRectF cell(at.x() - side / 8, at.y() - side / 20, side / 4, side / 10);
            painter.drawText(cell, Qt::AlignCenter, SysUtils::FormatFloat(QStringLiteral("0.#"), value));
        }
    }
    // Digits and dial text below the hub, in the gap of the arc that the
    // needle never sweeps, the dial text lowest where the gap is widest.
    const double shown = UnlimitedValue ? FValue : std::clamp(FValue, MinimumValue, MaximumValue);
    painter.setPen(QColor(0x60, 0xE0, 0xFF));
    painter.setFont(FValueFont->ToQFont());
    painter.drawText(QRectF(centre.x() - radius, centre.y() + radius * 0.2, 2 * radius, radius * 0.32),
        Qt::AlignHCenter | Qt::AlignVCenter, SysUtils::FormatFloat(ValueFormat, shown));
    painter.setPen(tick);
    painter.setFont(FDialFont->ToQFont());
    painter.drawText(DialTextRect(), Qt::AlignHCenter | Qt::AlignTop, DialText);
    // Needle.
    const double needle = AngleOf(FNeedle);
    painter.setPen(QPen(QColor(0xFF, 0x40, 0x20), std::max(2.0, side / 70), Qt::SolidLine, Qt::RoundCap));
    // The negative radius gives the needle a short tail on the far side of the hub.
    painter.drawLine(Towards(centre, -scale * 0.12, needle), Towards(centre, scale * 0.92, needle));
    painter.setBrush(QColor(0x90, 0x90, 0x98));
    painter.setPen(Qt::NoPen);
    // Drawn last so that the hub covers the needle where it crosses the centre.
    painter.drawEllipse(centre, side / 28, side / 28);
}
