#pragma once
#include <QImage>
#include <Qt>

class QWidget;

// What a drag between the program's own controls carries: the control it
// started from, the pointer's shape over a target and the picture that
// follows the pointer.
class TDragControlObject {
public:
    explicit TDragControlObject(QWidget* Control) : FControl(Control) {}
    virtual ~TDragControlObject() = default;

    QWidget* Control() const { return FControl; }
    // The pointer over a target that takes the drop (Accepted) or refuses it.
    virtual Qt::CursorShape GetDragCursor(bool Accepted, int X, int Y) const;
    // The picture under the pointer; a null image shows none.
    virtual QImage GetDragImages() const { return {}; }

private:
    QWidget* FControl;
};
