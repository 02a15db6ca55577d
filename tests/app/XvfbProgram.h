#pragma once
// The scripted program on a real X server (Xvfb through xvfb-run) with an
// options file of the test's making, and the X tools that drive it there.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <sys/types.h>

class TOpcjeProgramuRejestr;

class XvfbProgram {
public:
    // Whether xvfb-run and the tools are installed; a failure of the test
    // names those that are not (./test.sh installs them all).
    static bool ToolsInstalled(const QStringList& Tools);

    // Writes the options (no question when closing: a real window would wait
    // for an answer), starts the program (the scripted one unless another is
    // named) and waits for its window to be shown and mapped; false when it
    // never was.
    bool Start(const std::function<void(TOpcjeProgramuRejestr&)>& Options = {},
        const QString& Program = QStringLiteral(PELM_SCRIPTED_PROGRAM));
    // The next line the program printed; empty when none came in time.
    QString ReadLine();
    // Runs an X tool on the program's display; its output, trimmed.
    QString Tool(const QString& Name, const QStringList& Arguments);
    // The program's mapped main window, as xdotool names it.
    const QString& Window() const { return FWindow; }
    pid_t Pid() const { return FPid; }
    QProcess& Run() { return FRun; }

private:
    QTemporaryDir FFolder;
    QProcess FRun;
    pid_t FPid = 0;
    QProcessEnvironment FDisplay;
    QString FWindow;
};
