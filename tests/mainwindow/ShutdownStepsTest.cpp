/*
 * Checks how a shutdown sequence copes with steps that throw. Once a step fails, later ones given
 * to Add are skipped, while those given to AddAlways still run in their order. Each failure ends
 * in a message of its own.
 */
#include "mainwindow/TShutdownSteps.h"
#include "platform/vcl/Exception.h"
#include "tests/support/ScriptedDialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(ShutdownSteps, AFailingStepIsReportedAndOnlyTheStepsThatMustRunFollowIt)
{
    ScriptedDialogs dialogs;
    QStringList ran;
    TShutdownSteps steps;
    steps.Add([&] { ran << "timers"; });
    steps.Add([&] {
        ran << "gauges";
        throw Exception("The gauge file is gone");
    });
    steps.Add([&] { ran << "windows"; });
    steps.AddAlways([&] {
        ran << "link";
        throw Exception("The port hangs");
    });
    steps.Add([&] { ran << "options"; });
    steps.AddAlways([&] { ran << "model"; });
    steps.Run(nullptr);

    EXPECT_EQ(ran, (QStringList{ "timers", "gauges", "link", "model" }));
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    // The message shown gains a full stop.
    EXPECT_EQ(dialogs.Messages()[0].text, "The gauge file is gone.");
    EXPECT_EQ(dialogs.Messages()[1].text, "The port hangs.");
}
