#include "tests/support/WindowMouse.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace WindowMouse {

namespace {

// The window system's press or release of the left button at a point of
// the widget, stamped as the window system stamps it.
void Send(QWidget* Widget, QPoint At, QEvent::Type Type, int Time)
{
    QWindow* window = Widget->window()->windowHandle();
    const QPoint local = Widget->mapTo(Widget->window(), At);
    const Qt::MouseButtons held = Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, Qt::LeftButton, Type, Qt::NoModifier, Time);
}

} // namespace

void Click(QWidget* Widget, QPoint At)
{
    QTest::mouseClick(Widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        Widget->mapTo(Widget->window(), At));
}

void DoubleClick(QWidget* Widget, QPoint At)
{
    // A person's presses are some milliseconds apart, and each has its own
    // time stamp; the test library's double click stamps all four alike.
    int& time = QTest::lastMouseTimestamp;
    for (int press = 0; press < 2; ++press) {
        Send(Widget, At, QEvent::MouseButtonPress, time += 40);
        Send(Widget, At, QEvent::MouseButtonRelease, time += 40);
    }
    time += QTest::mouseDoubleClickInterval;
    QCoreApplication::processEvents();
}

} // namespace WindowMouse
