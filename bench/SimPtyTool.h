#pragma once
// The simulated controller's pseudo-terminal tool as a process of its own, so
// that the processor time this process spends on the line is the program's
// alone. It serves from construction until destruction.
#include <QProcess>
#include <QString>

class SimPtyTool {
public:
    SimPtyTool()
    {
        FProcess.start(QStringLiteral(PELM_SIM_PTY_TOOL), {});
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(20000)) {}
        if (FProcess.canReadLine())
            FPath = QString::fromLocal8Bit(FProcess.readLine()).trimmed();
    }
    ~SimPtyTool()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(20000)) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    SimPtyTool(const SimPtyTool&) = delete;
    SimPtyTool& operator=(const SimPtyTool&) = delete;

    // The terminal the tool serves; empty when it did not start.
    const QString& Path() const { return FPath; }

private:
    QProcess FProcess;
    QString FPath;
};
