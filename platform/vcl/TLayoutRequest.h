#pragma once
#include <QEvent>

class QWidget;

// A control asks for the layout pass of the window that holds it: the event
// it sends there, which a window with a layout pass takes.
class TLayoutRequest : public QEvent {
public:
    TLayoutRequest();
    static QEvent::Type Kind();
    // Whether the window that holds Control took the request; a window
    // without a layout pass does not.
    static bool Send(const QWidget* Control);
    // The window's layout pass takes it.
    void Take() { FTaken = true; }

private:
    bool FTaken = false;
};
