#pragma once
// The controller model wired to a packet link the way the main window wires
// it (nine link events to the model's handlers, the open event to
// StartAfterPortOpen), on a serial port over a paced pseudo-terminal whose
// far end is the simulated controller. The port is opened through a link
// that the test can point at a new line, as a cable plugged in again.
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
        Link.OnOpening = TCommOpenEvent(&Model, &TSterownik::HandleOpening);
        Link.OnOpen = TCommOpenEvent(this, &ModelOnLine::Opened);
        Link.OnClosed = TCommCloseEvent(&Model, &TSterownik::HandleClosed);
        Link.OnError = TCommErrorEvent(&Model, &TSterownik::HandleCommError);
        Link.OnTransmit = TMorvTransmitTxEvent(&Model, &TSterownik::HandleTransmit);
        Link.OnRxSpeed = TCommSpeedEvent(&Model, &TSterownik::HandleRxSpeed);
        Link.OnPacketLoss = TCommTransferEvent(&Model, &TSterownik::HandlePacketLoss);
        Link.OnReplyLoss = TMorvTransmitTxEvent(&Model, &TSterownik::HandleReplyLoss);
        Link.OnModemLost = TCommModemLostEvent(&Model, &TSterownik::HandleModemLost);
        Link.OnPacketReceived = TMorvPacketEvent(&Model, &TSterownik::HandlePacketReceived);
        Model.SetLogHandler(TControllerLogHandler(&Log, &LogRecorder::On));
        Model.SetLink(&Link);
    }
    void TearDown() override
    {
        Model.Disconnect();
        Model.SetLink(nullptr);
    }

    // A new line behind the port's name; the old one, if any, is gone.
    void Plug()
    {
        Line = std::make_unique<SimPtyLine>();
        ASSERT_TRUE(Line->Valid());
        QFile::remove(PortPath);
        ASSERT_TRUE(QFile::link(Line->SlavePath(), PortPath));
    }
    void Sim(const std::function<void(SimController&)>& Use) { Line->WithController(Use); }

    static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 10000)
    {
        return QTest::qWaitFor(Done, Milliseconds);
    }
    bool LiveDataFlow() const { return Model.ConnectStage() == 10 && Model.LinkResult() == 3; }
    bool Idle() { return Link.GetTxQue().empty() && !Link.GetTxBusy() && !Link.GetRxBusy(); }

    void Opened(TObject*, const QString& Name, std::uint32_t Result)
    {
        ++Opens;
        Model.StartAfterPortOpen(&Link, Name, Result);
    }

    QTemporaryDir Folder;
    QString PortPath;
    std::unique_ptr<SimPtyLine> Line;
    TMorvConnection Link{ nullptr };
    LogRecorder Log;
    int Opens = 0;
};
