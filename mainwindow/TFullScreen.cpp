#include "mainwindow/TFullScreen.h"

#include <QScreen>
#include <QWidget>

void TFullScreen::Set(bool On)
{
    if (On == FOn)
        return;
    FOn = On;
    const bool visible = FWindow->isVisible();
    if (On) {
        FSavedState = FWindow->windowState();
        FSavedGeometry = FWindow->geometry();
        // A maximised window is made normal first, so that maximising again
        // takes the borderless frame.
        if (FSavedState & Qt::WindowMaximized)
            FWindow->setWindowState(FSavedState & ~Qt::WindowMaximized);
        FWindow->setWindowFlag(Qt::FramelessWindowHint, true);
        FWindow->setWindowState(Qt::WindowMaximized);
        if (QScreen* screen = FWindow->screen())
            FWindow->setGeometry(screen->geometry());
    } else {
        FWindow->setWindowFlag(Qt::FramelessWindowHint, false);
        FWindow->setWindowState(FSavedState);
        if (!(FSavedState & Qt::WindowMaximized))
            FWindow->setGeometry(FSavedGeometry);
    }
    // Changing the frame hides a window; it comes back as it was.
    if (visible)
        FWindow->show();
}
