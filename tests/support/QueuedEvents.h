#pragma once
// Waits for one turn of the event loop: a timer of no delay started now runs
// after the events already posted and the notifications already pending, so
// by the return all of them have been handled.
#include <QTest>
#include <QTimer>

inline bool RunQueuedEvents(int Milliseconds = 5000)
{
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    return QTest::qWaitFor([&reached] { return reached; }, Milliseconds);
}
