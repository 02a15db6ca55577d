#pragma once
#include <QPoint>

// The pointer as the system shows it.
namespace Mouse {
// Pixels a pressed pointer moves before a drag starts.
constexpr int DragThreshold = 4;
// The pointer's screen position, and moving it there.
QPoint CursorPos();
void SetCursorPos(const QPoint& Position);
} // namespace Mouse
