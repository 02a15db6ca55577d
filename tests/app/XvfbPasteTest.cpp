// The edit that takes typed text only, on a real X server with a real
// clipboard and selection: pastes by the keys and by the middle button bring
// nothing into it, while the same pastes reach a plain edit beside it.
#include "tests/app/XvfbProgram.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(XvfbPaste, TheRefusingEditTakesOnlyTypedText)
{
    if (!XvfbProgram::ToolsInstalled({ QStringLiteral("xdotool"), QStringLiteral("xclip") }))
        return;
    XvfbProgram program;
    ASSERT_TRUE(program.Start({}, QStringLiteral(PELM_PASTE_PROBE)))
        << program.Run().readAllStandardError().toStdString();
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("pasted");
    text.flush();
    for (const char* selection : { "clipboard", "primary" })
        program.Tool(QStringLiteral("xclip"),
            { QStringLiteral("-selection"), QLatin1String(selection), text.fileName() });
    const auto xdotool = [&](const QStringList& Arguments) { program.Tool(QStringLiteral("xdotool"), Arguments); };
    const auto clickAt = [&](int Y, int Button) {
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), program.Window(), QStringLiteral("150"),
            QString::number(Y), QStringLiteral("click"), QString::number(Button) });
    };

    clickAt(25, 1);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+v") });
    xdotool({ QStringLiteral("key"), QStringLiteral("shift+Insert") });
    clickAt(25, 2);
    xdotool({ QStringLiteral("type"), QStringLiteral("typed") });
    // The plain edit's paste comes last: once it is seen, every earlier
    // input has been handled.
    clickAt(75, 1);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+v") });

    QStringList refusing;
    QString line;
    do {
        line = program.ReadLine();
        if (line.startsWith(QStringLiteral("REFUSING ")))
            refusing << line.mid(9);
    } while (!line.isEmpty() && !line.startsWith(QStringLiteral("PLAIN ")));
    EXPECT_EQ(line, QStringLiteral("PLAIN pasted")) << "the clipboard reached no edit";
    EXPECT_EQ(refusing, (QStringList{ "t", "ty", "typ", "type", "typed" }));
    ::kill(program.Pid(), SIGTERM);
    program.Run().waitForFinished(30000);
}

} // namespace
