#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TNotifyEvent.h"

#include <QRectF>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <memory>

// A circular dial: a scale from MinimumValue to MaximumValue along an arc
// (angles in degrees, clockwise from three o'clock), divisions with subdivisions,
// a threshold band, a needle, the value in digits and a dial text. With
// animation on, the needle moves to a new value smoothly; otherwise it jumps.
class TAdvSmoothGauge : public QWidget {
    Q_OBJECT
public:
    struct TThreshold {
        double Center = 0;
        double Span = 0;
        TColor Color = 0x0000FF;
        double StartAngle = 0;
        double SweepAngle = 0;
    };
    struct TArc {
        double StartAngle = 135;
        double EndAngle = 405;
        TThreshold Threshold;
    };

    explicit TAdvSmoothGauge(QWidget* Parent = nullptr);
    ~TAdvSmoothGauge() override;

    double MinimumValue = 0;
    double MaximumValue = 100;
    int DivisionCount = 10;
    int SubDivisionCount = 4;
    int DivisionWidth = 1;
    // The digits show the value even where the needle stops at the scale's end.
    bool UnlimitedValue = true;
    TArc Arc;
    QString DialText;
    QString ValueFormat = QStringLiteral("0.0");
    TFont* DialFont() const { return FDialFont.get(); }
    TFont* ValueFont() const { return FValueFont.get(); }
    TNotifyEvent OnValueChanged;

    bool Animation() const { return FAnimation; }
    void SetAnimation(bool Value);
    double Value() const { return FValue; }
    void SetValue(double Value);
    // Where the needle is now: the value, or on its way to it.
    double NeedleValue() const { return FNeedle; }
    // The needle's angle for a value, clamped to the arc.
    double AngleOf(double Value) const;
    // Where the dial text stands: below the value, as high as its lines.
    QRectF DialTextRect() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::unique_ptr<TFont> FDialFont;
    std::unique_ptr<TFont> FValueFont;
    QVariantAnimation FMotion;
    bool FAnimation = true;
    double FValue = 0;
    double FNeedle = 0;
};
