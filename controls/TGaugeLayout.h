#pragma once
#include "platform/vcl/TAdvSmoothGauge.h"

#include <QString>

// The dial settings of one gauge-window class: client size, scale, texts and
// threshold. Every layout starts from TForm1's and changes what it lists.
struct TGaugeLayout {
    const char* ClassName;
    int Size;
    double Minimum, Maximum;
    int Divisions;
    const char* DialText; // UTF-8
    const char* ValueFormat;
    double ArcStart, ArcEnd;
    TAdvSmoothGauge::TThreshold Threshold;

    // The layout of the class, or null.
    static const TGaugeLayout* Find(const QString& ClassName);
    void ApplyTo(TAdvSmoothGauge& Gauge) const;
};
