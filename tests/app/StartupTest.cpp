/*
 * Runs the whole program inside the test process and steers it from timers that are set before its
 * event loop starts and fire within it. Scripted dialogs stand in for the message boxes, so
 * nothing waits for a user. The tests share the global Application and main window, so each ends
 * with Finalize, after which no component is left for the next run.
 */
#include "app/PelmVusk.h"
#include "mainwindow/FGui.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "tests/support/ScriptedDialogs.h"

#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList formsInCreationOrder()
{
    QStringList names;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        names << Application->Components(i)->ClassName();
    return names;
}

int runProgram()
{
    // Static and writable, since a Qt application object refers to argc and argv for as long as it
    // lives.
    static char name[] = "pelm-vusk";
    static char* argv[] = { name, nullptr };
    static int argc = 1;
    return PelmVuskMain(argc, argv);
}

} // namespace

TEST(Startup, CreatesTheWindowsInOrderAndEndsWhenTheMainWindowCloses)
{
    ScriptedDialogs dialogs; // the close question is answered OK
    QStringList created;
    bool mainShown = false;
    QTimer::singleShot(0, [&] {
        // Both observations must be made before Close, while the windows still exist.
        created = formsInCreationOrder();
        mainShown = FrmGui && FrmGui->isVisible();
        FrmGui->Close();
    });

    EXPECT_EQ(runProgram(), 0);

    const QStringList expected{ "TFrmGui", "TFrmPobieranieAktualizacji", "TFrmRejestrTankowania", "TFrmWartosciOBD",
        "TFrmUstawieniaAFR", "TForm3", "TForm4", "TForm5", "TForm6", "TForm7", "TForm8", "TWndNozzleCalc",
        "TWndPasswordLock" };
    EXPECT_EQ(created, expected);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(Application->Terminated());
    Application->Finalize();
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST(Startup, AnExceptionInTheLoopIsShownAndTheLoopGoesOn)
{
    ScriptedDialogs dialogs;
    bool loopWentOn = false;
    QTimer::singleShot(0, [] { throw Exception("Port is gone"); });
    // Fires after the throwing timer, so it runs, and closes the program, just when the loop has
    // survived the exception.
    QTimer::singleShot(20, [&] {
        loopWentOn = true;
        FrmGui->Close();
    });

    EXPECT_EQ(runProgram(), 0);

    ASSERT_EQ(dialogs.Messages().size(), 2u) << "the error, then the close question";
    // The thrown text had no full stop; the display adds it.
    EXPECT_EQ(dialogs.Messages()[0].text, "Port is gone.");
    EXPECT_EQ(dialogs.Messages()[0].caption, "PELM-VUSK");
    EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(dialogs.Messages()[1].flags, MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_TRUE(loopWentOn);
    Application->Finalize();
}

TEST(Startup, ACloseQueryThatRefusesKeepsTheLoopRunning)
{
    ScriptedDialogs dialogs;
    int asked = 0;
    struct Refuser : TObject {
        int* asked;
        // Refuses the first query (1 > 1 is false) and accepts the second (2 > 1), so the first
        // Close must leave the program running.
        void Query(TObject*, bool& CanClose) { CanClose = ++*asked > 1; }
    } refuser;
    refuser.asked = &asked;
    QTimer::singleShot(0, [&] {
        FrmGui->OnCloseQuery = TCloseQueryEvent(&refuser, &Refuser::Query);
        FrmGui->Close();
        EXPECT_FALSE(Application->Terminated());
        FrmGui->Close();
    });

    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(asked, 2);
    Application->Finalize();
}
