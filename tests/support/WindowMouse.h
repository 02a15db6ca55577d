#pragma once
// Mouse input as the window system delivers it: at a point of the top-level
// window, so the widget under the pointer takes it (not the widget a test
// names) and Qt makes a double click of two presses close in time and place,
// as it does for a person.
#include <QPoint>

class QWidget;

namespace WindowMouse {

// A left press and release at a point of the widget.
void Click(QWidget* Widget, QPoint At);
// Two left presses and releases at a point of the widget, quickly.
void DoubleClick(QWidget* Widget, QPoint At);

} // namespace WindowMouse
