#pragma once
// The controller model wired to a packet link the way the main window wires
// it, on a serial port over a paced pseudo-terminal whose far end is the
// simulated controller. The port is opened through a link that the test can
// point at a new line, as a cable plugged in again; the opens are counted.
#include "controller/TModelLinkWiring.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "tests/controller/ModelFixture.h"
#include "tests/support/SimPtyLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct LogLine {
    QString Text;
    std::uint32_t Colour;
};

class LogRecorder {
public:
    void On(const QString& Text, std::uint32_t Colour) { Lines.push_back({ Text, Colour }); }
    int Count(const QString& Part) const
    {
        int n = 0;
        for (const auto& line : Lines)
            n += line.Text.contains(Part);
        return n;
    }
    std::vector<LogLine> Lines;
};

class ModelOnLine : public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        PortPath = Folder.filePath(QStringLiteral("ttySIM"));
        Plug();
        Link.SetPortName(PortPath);
        // As the main window opens it: the outcome comes with the open event.
        ASSERT_NE(Link.GetCommPort(), nullptr);
        Link.GetCommPort()->SetSynchronousOpen(false);
        Wiring.Bind();
        Link.OnOpen = TCommOpenEvent(this, &ModelOnLine::Opened);
        Model.SetLogHandler(TControllerLogHandler(&Log, &LogRecorder::On));
    }
    void TearDown() override
    {
        Model.Disconnect();
        Wiring.Unbind();
    }

    // A new line behind the port's name; the old one, if any, is gone. The
    // name never points at a terminal that is no line's any more.
    void Plug()
    {
        auto line = std::make_unique<SimPtyLine>();
        ASSERT_TRUE(line->Valid());
        QFile::remove(PortPath);
        ASSERT_TRUE(QFile::link(line->SlavePath(), PortPath));
        Line = std::move(line);
    }
    void Sim(const std::function<void(SimController&)>& Use) { Line->WithController(Use); }

    static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 10000)
    {
        return QTest::qWaitFor(Done, Milliseconds);
    }
    // Waits until the controller has received Count more requests: the
    // model has taken the answers to those before them.
    bool RequestsPass(std::size_t Count)
    {
        const std::size_t start = Line->RequestCount();
        return WaitFor([&] { return Line->RequestCount() >= start + Count; });
    }
    bool LiveDataFlow() const { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }
    bool Idle() { return Link.GetTxQue().empty() && !Link.GetTxBusy() && !Link.GetRxBusy(); }

    void Opened(TObject* Sender, const QString& Name, std::uint32_t Result)
    {
        ++Opens;
        LinesOpened += Result == 0;
        Wiring.HandleOpen(Sender, Name, Result);
    }

    QTemporaryDir Folder;
    QString PortPath;
    std::unique_ptr<SimPtyLine> Line;
    TMorvConnection Link{ nullptr };
    TModelLinkWiring Wiring{ Link, Model };
    LogRecorder Log;
    int Opens = 0;       // open events, failed ones too
    int LinesOpened = 0; // opens that succeeded
};
