/*
 * Checks that requests made before the event loop is idle are gathered into one run: five requests
 * give the first run, the request made inside it gives the second, and then nothing is pending.
 */
#include "platform/vcl/TIdleEvent.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(TIdleEvent, RequestsBeforeTheLoopIsIdleRunTheHandlerOnceAndItMayAskAgain)
{
    int runs = 0;
    TIdleEvent* idle = nullptr;
    TIdleEvent event([&] {
        if (++runs == 1)
            idle->Request();
    });
    idle = &event;
    for (int i = 0; i < 5; ++i)
        event.Request();
    EXPECT_TRUE(event.Pending());
    EXPECT_EQ(runs, 0) << "nothing runs inside the request";

    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, 10000));
    EXPECT_FALSE(event.Pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}
