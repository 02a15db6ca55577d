// Processor use of the whole program connected to the simulated controller's
// tool (a process of its own) and left alone for 30 s, against the model
// alone on the same line for as long, measured in the same run.
#include "bench/Figures.h"
#include "bench/ModelOnPort.h"
#include "bench/ObdChoiceAnswer.h"
#include "bench/SimPtyTool.h"
#include "link/TSerialPort.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TPortMenu.h"
#include "platform/vcl/TMenuItem.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

constexpr int WindowMs = 30000;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Percent of one core the process takes while the event loop runs the window.
double CpuPercentOver(int Milliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    Wait(Milliseconds);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return (CpuSeconds() - cpu) / wall * 100.0;
}

// The program as a user runs it: the window shown, the tool's terminal
// chosen in the connection menu.
double ProgramPercent(const QString& Path)
{
    auto gui = std::make_unique<TFrmGui>(nullptr);
    static_cast<TForm*>(gui.get())->DoCreate();
    gui->PortMenu().Sources.SerialPorts = [Path](TPortMenu::TPortList& List) { List.emplace_back(Path); };
    gui->PortMenu().Sources.FtdiCables = nullptr;
    gui->PortMenu().Sources.WlanModules = nullptr;
    gui->resize(1024, 700);
    gui->show();
    gui->RescanPorts();
    gui->SerialPort1->SetSynchronousOpen(false);
    const ObdChoiceAnswer answer;
    for (int i = 0; i < gui->menuPolaczenie->Count(); ++i)
        if (gui->menuPolaczenie->Items(i)->Hint() == Path)
            gui->menuPolaczenie->Items(i)->Click();
    TSterownik& model = *gui->Controller();
    if (!WaitFor([&] { return model.ConnectStage() >= 10 && model.LinkResult() == 3; }))
        return -1;
    Wait(3000); // the reads after connecting end
    const double percent = CpuPercentOver(WindowMs);
    gui->EndSession();
    Wait(500);
    return percent;
}

double ModelPercent(const QString& Path)
{
    ModelOnPort session(Path);
    session.Link.GetCommPort()->SetSynchronousOpen(false);
    session.Model.Connect();
    if (!WaitFor([&] { return session.Model.ConnectStage() >= 10 && session.Model.LinkResult() == 3; }))
        return -1;
    Wait(3000);
    const double percent = CpuPercentOver(WindowMs);
    session.Model.Disconnect();
    Wait(500);
    return percent;
}

void BM_ProgramIdleConnected(benchmark::State& state)
{
    SimPtyTool tool;
    if (tool.Path().isEmpty()) {
        state.SkipWithError("the pseudo-terminal tool did not start");
        return;
    }
    double program = 0, model = 0;
    for (auto _ : state) {
        model = ModelPercent(tool.Path());
        program = ProgramPercent(tool.Path());
    }
    if (model < 0 || program < 0) {
        state.SkipWithError(model < 0 ? "the model alone did not connect" : "the program did not connect");
        return;
    }
    Figures::AddRatio("program.idle_connected.cpu", program, "percent_of_one_core", model,
        "percent_of_one_core_model_alone");
}
BENCHMARK(BM_ProgramIdleConnected)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
