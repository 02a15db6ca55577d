#pragma once
// Where the map chart drew one of its buttons, for a click at it; whether it
// shows the table's details; its table grid.
#include "controls/TWykres3D.h"
#include "controls/przycisk.h"

#include <QPoint>

struct TWykres3DProbe {
    static QPoint Centre(const TWykres3D& Chart, int Option)
    {
        const przycisk& button = Chart.FOptions[static_cast<size_t>(Option)];
        return { (button.Bounds[0] + button.Bounds[2]) / 2, (button.Bounds[1] + button.Bounds[3]) / 2 };
    }
    static bool TableDetails(const TWykres3D& Chart) { return Chart.FTableDetails; }
    // The RPM-correction table's grid, for clicks and keys at its cells.
    static TMyStringGrid* Grid(const TWykres3D& Chart) { return Chart.FTableGrid; }
};
