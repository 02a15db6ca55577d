#pragma once
#include <QCursor>

// The system's pointer shapes by their component-library numbers.
enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crIBeam = -4,
    crHSplit = -14,
    crVSplit = -15,
    crHandPoint = -21,
    crHelp = -20,
};

// The Qt pointer shape that stands for a library cursor.
QCursor CursorShape(TCursor Cursor);
