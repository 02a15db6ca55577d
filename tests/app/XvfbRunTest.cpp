// The program on a real X server (Xvfb through xvfb-run) rather than the
// off-screen platform: it maps its main window, and SIGTERM closes it as the
// window's close would, with exit code 0 and no sanitizer report.
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "platform/registry/TRegistryStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The child of Parent that runs Program; 0 while there is none.
pid_t ChildRunning(qint64 Parent, const QString& Program)
{
    const QString target = QFileInfo(Program).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces.
        const QByteArray text = stat.readAll();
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

TEST(XvfbRun, TheProgramMapsItsWindowAndTermEndsItCleanly)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfbRun.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "xvfb-run or xdotool is missing (scripts/install-deps.sh test)";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("run")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("home")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString options = folder.filePath(QStringLiteral("PELM-VUSK.reg"));
    {
        // No question when closing: a real window would wait for an answer.
        TRegistryStore store(options);
        TOpcjeProgramuRejestr key;
        key.SetRootKey(TRegKey{ &store, QString() });
        ASSERT_TRUE(key.OpenKey(TFrmGui::OptionsKey, true));
        key.WriteBool(QStringLiteral("4"), false);
        key.CloseKey();
        ASSERT_EQ(store.Flush(), 0);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELM_OPTIONS_FILE"), options);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(xvfbRun,
        { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
            QStringLiteral(PELM_SCRIPTED_PROGRAM) });
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.canReadLine() || run.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(QString::fromUtf8(run.readLine()).trimmed(), QStringLiteral("SHOWN"))
        << run.readAllStandardError().toStdString();

    pid_t program = 0;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (program = ChildRunning(run.processId(), PELM_SCRIPTED_PROGRAM)); }, 10000));
    // The X server has the window mapped, owned by the program.
    QProcess search;
    search.setProcessEnvironment(DisplayOf(program));
    QString windows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search.start(xdotool,
                { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(program), QStringLiteral("--name"), QStringLiteral("PELM") });
            search.waitForFinished(10000);
            windows = QString::fromLatin1(search.readAllStandardOutput()).trimmed();
            return !windows.isEmpty();
        },
        30000))
        << search.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(program, SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning; }, 60000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(output.contains(QStringLiteral("EXIT 0"))) << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
    for (const char* report : { "Sanitizer", "runtime error:" })
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
}
