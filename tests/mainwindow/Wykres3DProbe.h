#pragma once
// Where the map chart drew one of its buttons, for a click at it; whether it
// shows the table's details; its table grid.
#include "controls/TWykres3D.h"
#include "controls/przycisk.h"

#include <QPoint>
#include <QRect>

#include <algorithm>

struct TWykres3DProbe {
    static QPoint Centre(const TWykres3D& Chart, int Option)
    {
        const przycisk& button = Chart.FOptions[static_cast<size_t>(Option)];
        return { (button.Bounds[0] + button.Bounds[2]) / 2, (button.Bounds[1] + button.Bounds[3]) / 2 };
    }
    static bool TableDetails(const TWykres3D& Chart) { return Chart.FTableDetails; }
    // The RPM-correction table's grid, for clicks and keys at its cells.
    static TMyStringGrid* Grid(const TWykres3D& Chart) { return Chart.FTableGrid; }
    // Whether the side panel's last paint showed the option.
    static bool Offered(const TWykres3D& Chart, int Option)
    {
        return Chart.FOptions[static_cast<size_t>(Option)].Visible;
    }
    // The plot of the curve views, for clicks in it.
    static QRect Plot(const TWykres3D& Chart)
    {
        return { Chart.FPlotLeft, Chart.FPlotBottom - Chart.FPlotHeight, Chart.FPlotWidth, Chart.FPlotHeight };
    }
    // A point of a scale's band off its knob, for a click that picks the
    // scale.
    static QPoint MixtureScale(const TWykres3D& Chart) { return OffKnob(Chart.FMixtureScale); }
    static QPoint IdleScale(const TWykres3D& Chart) { return OffKnob(Chart.FIdleScale); }
    // The middle of the mixture scale's knob, where the chart puts it for
    // Value; the knob's filling reaches 3 pixels up and 4 down from it.
    static QPoint MixtureKnobAt(const TWykres3D& Chart, int Value)
    {
        const suwak& scale = Chart.FMixtureScale;
        const int range = scale.Max - scale.Min, travel = std::max(scale.Height - 45, 0);
        return { scale.X, scale.Bottom - 25 - travel * std::clamp(Value - scale.Min, 0, range) / range };
    }

private:
    static QPoint OffKnob(const suwak& Scale) { return { Scale.X + 25, Scale.Bottom - Scale.Height / 2 }; }
};
