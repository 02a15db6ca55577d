#pragma once
#include <QObject>

class QWidget;

// The focus cues of a window, as the system keeps them: hidden while the
// window is worked with the mouse only, shown from the first key pressed in
// it, so a button clicked with the mouse draws no focus rectangle.
class TFocusCues : public QObject {
    Q_OBJECT
public:
    // Starts watching the keys of every window; once is enough.
    static void Watch();
    static bool Hidden(const QWidget* Widget);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    using QObject::QObject;
};
