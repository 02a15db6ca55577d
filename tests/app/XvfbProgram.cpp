/*
 * Runs a program on a private X server started by xvfb-run, with its own options file, home and
 * runtime folder, and lets tests act on its window with command-line tools. Start has to succeed
 * first: it writes the options, launches, waits for the line "SHOWN", then finds the process, its
 * display and its window. Tool depends on the display found there, and ReadLine takes the
 * program's output line by line.
 */
#include "tests/app/XvfbProgram.h"

#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegistryStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The child of Parent that runs Program; 0 while there is none.
pid_t ChildRunning(qint64 Parent, const QString& Program)
{
    // The exe link in /proc resolves to the real file, so the wanted path is freed of symbolic
    // links too before they are compared.
    const QString target = QFileInfo(Program).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open; it is passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QByteArray text = stat.readAll();
        // Cutting after the last bracket copes with brackets in the name as well: "412 (a b) S
        // 400" leaves "S 400", and field 1 is the parent, 400.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == Parent
            && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == target)
            return pid;
    }
    return 0;
}

// The X display and its key as a process was given them.
QProcessEnvironment DisplayOf(pid_t Pid)
{
    // xvfb-run picks the display number and makes the key file itself, so both are read from the
    // child's environment. Entries are separated by zero bytes; "DISPLAY=:99" becomes the name
    // DISPLAY with the value ":99". If the file cannot be read, the result is empty.
    QProcessEnvironment display;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(Pid));
    if (!environ.open(QIODevice::ReadOnly))
        return display;
    for (const QByteArray& entry : environ.readAll().split('\0'))
        for (const char* name : { "DISPLAY=", "XAUTHORITY=" })
            if (entry.startsWith(name))
                display.insert(QString::fromLatin1(name).chopped(1), QString::fromLocal8Bit(entry.mid(qstrlen(name))));
    return display;
}

} // namespace

bool XvfbProgram::ToolsInstalled(const QStringList& Tools)
{
    // Gathers the missing tools so that one failure names them together; the failure does not stop
    // the test, so the caller has to return on false.
    QStringList missing;
    for (const QString& tool : QStringList{ QStringLiteral("xvfb-run") } + Tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    if (!missing.isEmpty())
        ADD_FAILURE() << missing.join(' ').toStdString() << " missing (scripts/install-deps.sh test)";
    return missing.isEmpty();
}

// Gives false at the first step that fails. Options may be empty; it runs after the default is
// written and can therefore override it.
bool XvfbProgram::Start(const std::function<void(TOpcjeProgramuRejestr&)>& Options, const QString& Program)
{
    if (!FFolder.isValid() || !QDir(FFolder.path()).mkpath(QStringLiteral("run"))
        || !QDir(FFolder.path()).mkpath(QStringLiteral("home")))
        return false;
    QFile::setPermissions(FFolder.filePath(QStringLiteral("run")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString options = FFolder.filePath(QStringLiteral("PELM-VUSK.reg"));
    {
        // The block ends the store's life before the program starts and reads the same file.
        TRegistryStore store(options);
        TOpcjeProgramuRejestr key;
        key.SetRootKey(TRegKey{ &store, QString() });
        if (!key.OpenKey(TFrmGui::OptionsKey, true))
            return false;
        key.WriteBool(QStringLiteral("4"), false);
        if (Options)
            Options(key);
        key.CloseKey();
        if (store.Flush() != 0)
            return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELM_OPTIONS_FILE"), options);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FFolder.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("HOME"), FFolder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Drops the caller's display and session bus, so the program does not reach the desktop the
    // test was started from.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    FRun.setProcessEnvironment(environment);
    FRun.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
        { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"), Program });
    if (!FRun.waitForStarted() || ReadLine() != QStringLiteral("SHOWN"))
        return false;
    // The launched process is xvfb-run, not the program, so the child is looked up; FPid is set by
    // the wait itself.
    if (!QTest::qWaitFor([&] { return (FPid = ChildRunning(FRun.processId(), Program)) != 0; }, 10000))
        return false;
    FDisplay = DisplayOf(FPid);
    // The X server has the window mapped, owned by the program.
    return QTest::qWaitFor(
        [&] {
            // Asks again until a visible window matches both process and title; of several ids,
            // one per line, the first is kept.
            FWindow = Tool(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(FPid), QStringLiteral("--name"),
                    QStringLiteral("^PELM VUSK") })
                          .section(QLatin1Char('\n'), 0, 0);
            return !FWindow.isEmpty();
        },
        30000);
}

// An empty result can mean a timeout, an ended program or a blank line. Lines still buffered after
// the program ended are delivered first.
QString XvfbProgram::ReadLine()
{
    if (!QTest::qWaitFor([&] { return FRun.canReadLine() || FRun.state() == QProcess::NotRunning; }, 60000))
        return {};
    return QString::fromUtf8(FRun.readLine()).trimmed();
}

// The tool gets just the display variables, without PATH, so its full path is looked up here. The
// exit code is not examined: a failed search looks like an empty answer, which Start's wait simply
// retries.
QString XvfbProgram::Tool(const QString& Name, const QStringList& Arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(FDisplay);
    tool.start(QStandardPaths::findExecutable(Name), Arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}
