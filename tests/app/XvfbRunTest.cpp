// The program on a real X server (Xvfb through xvfb-run) rather than the
// off-screen platform, with real X11 input.
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/THotKeys.h"
#include "tests/app/XvfbProgram.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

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
    simulator.start(QStringLiteral(PELM_SIM_PTY_TOOL), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return simulator.canReadLine(); }, 20000));
    const QString port = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    ASSERT_TRUE(port.startsWith(QLatin1String("/dev/"))) << port.toStdString();

    // The port list offers the terminal; the last good port names it. The
    // program reports the panel's captions.
    qputenv("PELM_EXTRA_PORTS", port.toLocal8Bit());
    qputenv("PELM_SCRIPTED_LINK", "1");
    XvfbProgram program;
    const bool started = program.Start([&](TOpcjeProgramuRejestr& Options) {
        Options.WriteInteger(QStringLiteral("1000"), 1);
        Options.WriteString(QStringLiteral("1002"), port);
        Options.WriteBool(QStringLiteral("1010"), false);
    });
    qunsetenv("PELM_EXTRA_PORTS");
    qunsetenv("PELM_SCRIPTED_LINK");
    ASSERT_TRUE(started) << program.Run().readAllStandardError().toStdString();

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
    const auto click = [&] {
        program.Tool(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--window"), program.Window(), QString::number(centre.x()),
                QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1") });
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
