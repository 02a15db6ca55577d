// A live frame's way to the lambda-1 row of the side panel with that input
// read as an air-fuel ratio, against the same way with it read in volts, in
// the same run: the model decodes the reply, the window hears of it, and the
// row is painted.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "controls/TKontrolkaPB.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveValuePanels.h"
#include "mainwindow/TLiveViews.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/support/SimEngine.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

using Clock = Figures::CpuClock;
constexpr int Frames = 500;
constexpr int Lambda1 = 7;

// Milliseconds of processor time for Frames frames, each decoded, dispatched
// and its lambda-1 row painted.
double Run(TFrmGui& Gui, Vcl::Morvctrls::TKontrolkaPB& Row, const QByteArray& Packet)
{
    TSterownik& model = *Gui.Controller();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Packet.constData());
    const auto length = static_cast<std::uint32_t>(Packet.size());
    const auto record = reinterpret_cast<std::intptr_t>(model.LiveRecord.data());
    QImage image(Row.size(), QImage::Format_ARGB32_Premultiplied);
    const auto start = Clock::now();
    for (int i = 0; i < Frames; ++i) {
        model.ProcessLiveData(bytes, length);
        Gui.OnControllerEvent(ceLiveData, record, TSterownik::LiveRecordSize);
        Row.render(&image);
    }
    benchmark::DoNotOptimize(image.constBits());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_Lambda1Row(benchmark::State& State)
{
    TFrmGui gui(nullptr);
    // Built as the program builds it: its windows and jobs exist.
    static_cast<TForm*>(&gui)->DoCreate();
    Vcl::Morvctrls::TKontrolkaPB* row = gui.LiveViews().Panels().Create(Lambda1);
    row->SetVisible(true);
    SimEngine engine;
    QByteArray packet = engine.LiveReply(0);
    reinterpret_cast<MorvPacketHeader1_t_*>(packet.data())->RetrieveData();
    double afrMs = 0, voltsMs = 0;
    QString afr, volts;
    for (auto _ : State) {
        gui.menuAFRL1->Click();
        afrMs += Run(gui, *row, packet);
        afr = row->ValuePanel()->Caption();
        State.PauseTiming();
        gui.menuAFRWylacz->Click();
        voltsMs += Run(gui, *row, packet);
        volts = row->ValuePanel()->Caption();
        State.ResumeTiming();
    }
    // The meter's line turns the input's volts into another reading.
    if (afr.isEmpty() || afr == volts)
        State.SkipWithError(
            ("the row reads \"" + afr + "\" as AFR and \"" + volts + "\" in volts").toUtf8().constData());
    const double frames = static_cast<double>(State.iterations()) * Frames;
    Figures::AddRatio("afr.live_frame_to_lambda1_row", afrMs / frames * 1e3, "us", voltsMs / frames * 1e3, "us_volts");
}
BENCHMARK(BM_Lambda1Row)->Unit(benchmark::kMillisecond);

} // namespace
