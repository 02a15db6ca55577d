// The simulated controller's pseudo-terminal tool as a process of its own:
// the model connects to the line it serves through the real serial port,
// sees the idling engine's live data, notices the tool stopping and connects
// again once a new one serves behind the same name; bad arguments end the
// tool with status 2.
#include "controller/TModelLinkWiring.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "tests/controller/ModelFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString ToolPath = QStringLiteral(PELM_SIM_PTY_TOOL);

class SimPtyTool : public ModelFixture {
protected:
    void TearDown() override
    {
        Model.Disconnect();
        Wiring.Unbind();
        if (Tool && Tool->state() != QProcess::NotRunning) {
            Tool->kill();
            Tool->waitForFinished();
        }
    }

    // A new tool; the path it prints once it serves, empty when it printed none.
    QString Start(const QStringList& Arguments)
    {
        Tool = std::make_unique<QProcess>();
        Tool->start(ToolPath, Arguments);
        if (!QTest::qWaitFor([this] { return Tool->canReadLine() || Tool->state() == QProcess::NotRunning; }, 60000))
            return {};
        return QString::fromLocal8Bit(Tool->readLine()).trimmed();
    }
    // A tool serving behind the port's name, as a cable plugged in.
    void Plug(const QStringList& Arguments = {})
    {
        const QString path = Start(Arguments);
        ASSERT_TRUE(path.startsWith(QLatin1String("/dev/"))) << path.toStdString();
        QFile::remove(PortPath);
        ASSERT_TRUE(QFile::link(path, PortPath));
    }
    bool LiveDataFlow() const { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }
    bool EngineIdles() const { return LiveDataFlow() && Model.LiveValues[1].Raw == 80 && Model.IgnitionOn; }

    std::unique_ptr<QProcess> Tool;
    QTemporaryDir Folder;
    const QString PortPath = Folder.filePath(QStringLiteral("ttySIM"));
    TMorvConnection Link{ nullptr };
    TModelLinkWiring Wiring{ Link, Model };
};

TEST_F(SimPtyTool, ModelConnectsToItsLineAndNoticesItStop)
{
    Plug({ QStringLiteral("--baud"), QStringLiteral("19200") });
    Link.SetPortName(PortPath);
    Link.GetCommPort()->SetSynchronousOpen(false);
    Wiring.Bind();
    Model.Connect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return EngineIdles(); }, 30000))
        << "stage " << Model.ConnectStage() << ", engine speed " << Model.LiveValues[1].Raw * 10 << " rpm";

    // Unplugged first: the port's attempts to open it again must not reach
    // a terminal of another process that gets the freed number.
    ASSERT_TRUE(QFile::remove(PortPath));
    Recorder.Events.clear();
    Tool->terminate();
    ASSERT_TRUE(Tool->waitForFinished(20000));
    EXPECT_EQ(Tool->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Tool->exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Recorder.Has(ceLinkClosed); }, 60000));
    EXPECT_FALSE(LiveDataFlow());

    Plug();
    EXPECT_TRUE(QTest::qWaitFor([this] { return EngineIdles(); }, 30000)) << "the port opened again by itself";
}

TEST_F(SimPtyTool, BadArgumentsEndItWithStatusTwo)
{
    const QStringList cases[] = {
        { QStringLiteral("--fault"), QStringLiteral("jam") },
        { QStringLiteral("--fault"), QStringLiteral("drop:101%") },
        { QStringLiteral("--fault"), QStringLiteral("drop:5s") },
        { QStringLiteral("--fault"), QStringLiteral("silent:10%") },
        { QStringLiteral("--fault"), QStringLiteral("drop:60%"), QStringLiteral("--fault"),
            QStringLiteral("corrupt:50%") },
        { QStringLiteral("--fault") },
        { QStringLiteral("--baud"), QStringLiteral("0") },
        { QStringLiteral("--speed"), QStringLiteral("9600") },
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess tool;
        tool.start(ToolPath, arguments);
        ASSERT_TRUE(tool.waitForFinished(20000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 2);
        EXPECT_TRUE(tool.readAllStandardOutput().isEmpty()) << "no path from a tool that does not serve";
        EXPECT_TRUE(tool.readAllStandardError().startsWith("pelm-sim-pty: "));
    }

    QProcess help;
    help.start(ToolPath, { QStringLiteral("--help") });
    ASSERT_TRUE(help.waitForFinished(20000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--fault WORD[:ARG]"));
}

} // namespace
