// The program on a real X server (Xvfb through xvfb-run) rather than the
// off-screen platform, with real X11 input.
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/THotKeys.h"
#include "platform/registry/TRegistryStore.h"
#include "tests/app/XvfbProgram.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// The simulated controller on its pseudo-terminal, and the program
// started with that terminal as the last good port, reporting its link
// panel's captions; More adds options of the test's own.
void StartOnSimulator(QProcess& Simulator, XvfbProgram& Program,
    const std::function<void(TOpcjeProgramuRejestr&)>& More = {})
{
    Simulator.start(QStringLiteral(PELM_SIM_PTY_TOOL), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Simulator.canReadLine(); }, 20000));
    const QString port = QString::fromLocal8Bit(Simulator.readLine()).trimmed();
    ASSERT_TRUE(port.startsWith(QLatin1String("/dev/"))) << port.toStdString();
    qputenv("PELM_EXTRA_PORTS", port.toLocal8Bit());
    qputenv("PELM_SCRIPTED_LINK", "1");
    const bool started = Program.Start([&](TOpcjeProgramuRejestr& Options) {
        Options.WriteInteger(QStringLiteral("1000"), 1);
        Options.WriteString(QStringLiteral("1002"), port);
        Options.WriteBool(QStringLiteral("1010"), false);
        if (More)
            More(Options);
    });
    qunsetenv("PELM_EXTRA_PORTS");
    qunsetenv("PELM_SCRIPTED_LINK");
    ASSERT_TRUE(started) << Program.Run().readAllStandardError().toStdString();
}

// The window maps, SIGTERM closes it as the window's close would, with exit
// code 0 and no sanitizer report; its title names the version.
TEST(XvfbRun, TheProgramMapsItsWindowAndTermEndsItCleanly)
{
    if (!XvfbProgram::ToolsInstalled({ QStringLiteral("xdotool") }))
        return;
    XvfbProgram program;
    ASSERT_TRUE(program.Start()) << program.Run().readAllStandardError().toStdString();
    const QString title
        = program.Tool(QStringLiteral("xdotool"), { QStringLiteral("getwindowname"), program.Window() });
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^PELM VUSK ver\\. \\d+\\.\\d+\\.\\d+$")).match(title).hasMatch())
        << title.toStdString();

    ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
    QProcess& run = program.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning; }, 60000));
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(output.contains(QStringLiteral("EXIT 0"))) << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
    for (const char* report : { "Sanitizer", "runtime error:" })
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
}

// A SIGTERM is the system's or the user's request to end: with "ask before
// closing" on and a controller connected the program asks nothing, saves
// its options and its window's state, closes the port and ends with code 0.
TEST(XvfbRun, TermEndsAConnectedSessionWithoutAQuestion)
{
    if (!XvfbProgram::ToolsInstalled({ QStringLiteral("xdotool") }))
        return;
    QProcess simulator;
    XvfbProgram program;
    StartOnSimulator(simulator, program,
        [](TOpcjeProgramuRejestr& Options) { Options.WriteBool(QStringLiteral("4"), true); });
    if (HasFatalFailure())
        return;
    // A click on the connection panel ("LINK x y caption") connects.
    const auto waitFor = [&](const QString& Caption) -> QStringList {
        for (QString line = program.ReadLine(); !line.isEmpty(); line = program.ReadLine())
            if (const QStringList parts = line.split(QLatin1Char(' '));
                parts.size() > 3 && parts[0] == QLatin1String("LINK") && parts.mid(3).join(QLatin1Char(' ')) == Caption)
                return parts;
        return {};
    };
    const QStringList panel = waitFor(QStringLiteral("Нет подключения"));
    ASSERT_FALSE(panel.isEmpty());
    program.Tool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QStringLiteral("--window"), program.Window(), panel[1], panel[2],
            QStringLiteral("click"), QStringLiteral("1") });
    ASSERT_FALSE(waitFor(QStringLiteral("Подключён")).isEmpty());

    ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
    QProcess& run = program.Run();
    if (!QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning; }, 30000)) {
        ::kill(program.Pid(), SIGKILL);
        run.waitForFinished();
        FAIL() << "the program waits after SIGTERM: " << run.readAllStandardOutput().toStdString();
    }
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_FALSE(output.contains(QLatin1String("MESSAGE"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("EXIT 0"))) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0);

    TRegistryStore store(program.OptionsFile());
    TOpcjeProgramuRejestr options;
    options.SetRootKey(TRegKey{ &store, QString() });
    ASSERT_TRUE(options.OpenKey(TFrmGui::OptionsKey, false));
    std::int32_t speed = 0;
    EXPECT_TRUE(options.TryReadInteger(QStringLiteral("11"), speed)) << "the window's state is saved";
    EXPECT_TRUE(options.ReadBoolDef(QStringLiteral("4"), false));
    EXPECT_TRUE(options.ReadBoolDef(QStringLiteral("1010"), false));
    simulator.terminate();
    simulator.waitForFinished();
}

// Page hot keys are the keys' places on the keyboard: a letter's key works
// with the Russian layout on, and Shift with a digit key on any layout.
TEST(XvfbRun, HotKeysWorkWithTheRussianLayout)
{
    if (!XvfbProgram::ToolsInstalled({ QStringLiteral("xdotool"), QStringLiteral("setxkbmap") }))
        return;
    XvfbProgram program;
    // The errors page on "A", the maps on Shift+1.
    ASSERT_TRUE(program.Start([](TOpcjeProgramuRejestr& Options) {
        Options.WriteInteger(QStringLiteral("H_KEY_6"), 'A');
        Options.WriteInteger(QStringLiteral("H_KEY_4"), THotKeys::ShiftBit | '1');
    })) << program.Run().readAllStandardError().toStdString();
    program.Tool(QStringLiteral("setxkbmap"), { QStringLiteral("ru") });
    program.Tool(QStringLiteral("xdotool"),
        { QStringLiteral("windowfocus"), QStringLiteral("--sync"), program.Window() });

    struct Press {
        const char* keys;
        const char* page;
    } presses[] = { { "Cyrillic_ef", "tbsBledy" }, { "shift+1", "tbsMapa" } };
    for (const Press& press : presses) {
        program.Tool(QStringLiteral("xdotool"), { QStringLiteral("key"), QString::fromLatin1(press.keys) });
        const QString expected = QStringLiteral("PAGE ") + QLatin1String(press.page);
        QString line;
        do
            line = program.ReadLine();
        while (!line.isEmpty() && line != expected);
        EXPECT_EQ(line, expected) << press.keys;
    }
    ::kill(program.Pid(), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.Run().state() == QProcess::NotRunning; }, 60000));
}

// The connection-state panel under a real click: against the simulated
// controller on its pseudo-terminal the first click connects, the next
// ends the session, the third connects again.
TEST(XvfbRun, AClickOnTheConnectionPanelConnectsAndDisconnects)
{
    if (!XvfbProgram::ToolsInstalled({ QStringLiteral("xdotool") }))
        return;
    QProcess simulator;
    XvfbProgram program;
    StartOnSimulator(simulator, program);
    if (HasFatalFailure())
        return;

    // "LINK x y caption": the panel's centre and its new caption.
    QPoint centre;
    QStringList seen;
    const auto waitFor = [&](const QString& Caption) {
        for (QString line = program.ReadLine(); !line.isEmpty(); line = program.ReadLine()) {
            seen << line;
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() < 4 || parts[0] != QLatin1String("LINK"))
                continue;
            centre = { parts[1].toInt(), parts[2].toInt() };
            if (parts.mid(3).join(QLatin1Char(' ')) == Caption)
                return true;
        }
        return false;
    };
    // Each click lands a little beside the last, so one that follows quickly
    // is a click of its own and not the second half of a double click.
    int beside = 0;
    const auto click = [&] {
        beside = beside == 0 ? 20 : -beside;
        program.Tool(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--window"), program.Window(),
                QString::number(centre.x() + beside), QString::number(centre.y()), QStringLiteral("click"),
                QStringLiteral("1") });
    };
    const QString disconnected = QStringLiteral("Нет подключения"), connected = QStringLiteral("Подключён");
    ASSERT_TRUE(waitFor(disconnected));
    click();
    EXPECT_TRUE(waitFor(connected)) << "the first click connects";
    click();
    EXPECT_TRUE(waitFor(disconnected)) << "the second disconnects";
    click();
    EXPECT_TRUE(waitFor(connected)) << "the third connects again: " << seen.join(QLatin1Char('\n')).toStdString();

    ::kill(program.Pid(), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.Run().state() == QProcess::NotRunning; }, 60000));
    simulator.terminate();
    simulator.waitForFinished();
}

} // namespace
