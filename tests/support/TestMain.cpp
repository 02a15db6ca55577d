// Every test program runs inside the platform's application object, as the
// program does, so widgets, timers and hand-overs behave as they will for real.
#include "platform/vcl/TQtApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Headless unless a test run asks for a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Options written by the code under test go to a file of this run, never
    // to the user's own options.
    QTemporaryDir options;
    if (qEnvironmentVariableIsEmpty("PELM_OPTIONS_FILE"))
        qputenv("PELM_OPTIONS_FILE", QFile::encodeName(options.filePath("PELM-VUSK.reg")));
    // Each run is a session of its own: copies of the program started by
    // parallel test runs never meet in a shared runtime folder.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    TQtApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
