#pragma once
#include <QRect>
#include <Qt>

class QWidget;

// Full-screen mode of a window: no border, maximised over its screen. The
// geometry is set by hand as well, since without a window manager nobody
// else would; leaving the mode restores the state and place it had.
class TFullScreen {
public:
    explicit TFullScreen(QWidget* Window) : FWindow(Window) {}

    bool On() const { return FOn; }
    void Set(bool On);
    Qt::WindowStates SavedWindowState() const { return FSavedState; }

private:
    QWidget* FWindow;
    bool FOn = false;
    Qt::WindowStates FSavedState = Qt::WindowNoState;
    QRect FSavedGeometry;
};
