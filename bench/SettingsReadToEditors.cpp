// From the model's events that a read changed the settings image to the last
// setting editor of the shown main window holding its new value, with the
// events the window's own work posts handled. Two images take turns, every
// byte of one a step from the other's. The baseline, measured in the same
// run, sets as many plain QDoubleSpinBox and QComboBox values in a shown
// window the same way.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TSettingEditors.h"
#include "platform/vcl/TForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Clock = Figures::CpuClock;
std::size_t editors = 0;
double mainMs = 0;

template <class Refresh>
double Refreshes(benchmark::State& state, Refresh refresh)
{
    int turn = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        refresh(turn);
        turn ^= 1;
        QCoreApplication::processEvents();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

void MainWindowEditors(benchmark::State& state)
{
    TFrmGui gui(nullptr);
    static_cast<TForm*>(&gui)->DoCreate();
    gui.resize(1024, 700);
    gui.show();
    QCoreApplication::processEvents();
    TSterownik& model = *gui.Controller();
    std::array<std::array<std::uint8_t, 256>, 2> images{ model.Settings, model.Settings };
    for (std::uint8_t& byte : images[1])
        byte ^= 1;
    const auto& all = gui.SettingEditors().Editors();
    editors = all.size();
    std::array<std::vector<int>, 2> shown;
    mainMs = Refreshes(state, [&](int Turn) {
        model.Settings = images[Turn];
        model.NotifyOwner(ceSettingsAvailability, 0, 0);
        model.NotifyOwner(ceSettingsRead, 0, 0);
        shown[Turn].clear();
        for (const Vcl::Morvctrls::TKontrolkaNastaw* editor : all)
            shown[Turn].push_back(editor->Value());
    });
    if (shown[0] == shown[1])
        state.SkipWithError("the editors did not take the new values");
}

void BareWidgets(benchmark::State& state)
{
    QWidget window;
    window.resize(1024, 700);
    auto* layout = new QGridLayout(&window);
    std::vector<QDoubleSpinBox*> spins;
    std::vector<QComboBox*> combos;
    for (std::size_t i = 0; i < editors; ++i) {
        if (i % 3 == 2) {
            auto* combo = new QComboBox;
            for (int item = 0; item < 4; ++item)
                combo->addItem(QStringLiteral("Option %1").arg(item), item);
            combos.push_back(combo);
            layout->addWidget(combo, static_cast<int>(i / 6), static_cast<int>(i % 6));
        } else {
            auto* spin = new QDoubleSpinBox;
            spin->setSuffix(QStringLiteral(" ms"));
            spin->setRange(0, 255);
            spins.push_back(spin);
            layout->addWidget(spin, static_cast<int>(i / 6), static_cast<int>(i % 6));
        }
    }
    window.show();
    QCoreApplication::processEvents();
    const double bareMs = Refreshes(state, [&](int Turn) {
        for (std::size_t i = 0; i < spins.size(); ++i)
            spins[i]->setValue(static_cast<double>((i + static_cast<std::size_t>(Turn)) % 256));
        for (std::size_t i = 0; i < combos.size(); ++i)
            combos[i]->setCurrentIndex(static_cast<int>((i + static_cast<std::size_t>(Turn)) % 4));
    });
    Figures::AddRatio("settings.read_to_editors", mainMs, "ms", bareMs, "ms");
}

// The main window first: the baseline takes as many editors as it has.
BENCHMARK(MainWindowEditors)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWidgets)->Unit(benchmark::kMillisecond);

} // namespace
