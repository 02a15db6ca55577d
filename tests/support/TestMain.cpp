// Every test program runs inside the platform's application object, as the
// program does, so widgets, timers and hand-overs behave as they will for real.
#include "platform/vcl/TQtApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Headless unless a test run asks for a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TQtApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
