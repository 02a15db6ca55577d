/*
 * Runs a one-millisecond timer from an event loop and lets its handler switch it off at the third
 * tick.
 */
#include "platform/vcl/TTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
struct Counter : TObject {
    int ticks = 0;
    TTimer* timer = nullptr;
    void Tick(TObject*)
    {
        if (++ticks == 3)
            timer->SetEnabled(false);
    }
};
} // namespace

TEST(TTimer, FiresUntilDisabledFromItsOwnHandler)
{
    TTimer timer(nullptr);
    Counter c;
    c.timer = &timer;
    timer.SetInterval(1);
    timer.SetOnTimer(TNotifyEvent(&c, &Counter::Tick));
    QElapsedTimer t;
    t.start();
    // The loop goes on long after the third tick, so a timer that kept firing would push the count
    // past 3.
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(c.ticks, 3);
    EXPECT_FALSE(timer.Enabled());
}
