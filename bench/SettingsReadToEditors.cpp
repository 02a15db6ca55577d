// From the model's events that a read changed the settings image to the last
// setting editor of the shown main window holding its new value, with the
// events the window's own work posts handled. Two images take turns, every
// byte of one a step from the other's. The baseline, measured in turn with
// it, sets as many plain QDoubleSpinBox and QComboBox values in a shown
// window the same way.
#include "bench/PairedSteps.h"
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

// A plain window of as many QDoubleSpinBox and QComboBox as the main window
// has setting editors, each of its steps setting every value anew.
class TBareEditors {
public:
    explicit TBareEditors(std::size_t Editors) : FLayout(new QGridLayout(&FWindow))
    {
        FWindow.resize(1024, 700);
        for (std::size_t i = 0; i < Editors; ++i) {
            if (i % 3 == 2) {
                auto* combo = new QComboBox;
                for (int item = 0; item < 4; ++item)
                    combo->addItem(QStringLiteral("Option %1").arg(item), item);
                FCombos.push_back(combo);
                FLayout->addWidget(combo, static_cast<int>(i / 6), static_cast<int>(i % 6));
            } else {
                auto* spin = new QDoubleSpinBox;
                spin->setSuffix(QStringLiteral(" ms"));
                spin->setRange(0, 255);
                FSpins.push_back(spin);
                FLayout->addWidget(spin, static_cast<int>(i / 6), static_cast<int>(i % 6));
            }
        }
        FWindow.show();
        QCoreApplication::processEvents();
    }

    TPairedSteps::Step Step()
    {
        return [this] {
            for (std::size_t i = 0; i < FSpins.size(); ++i)
                FSpins[i]->setValue(static_cast<double>((i + FTurn) % 256));
            for (std::size_t i = 0; i < FCombos.size(); ++i)
                FCombos[i]->setCurrentIndex(static_cast<int>((i + FTurn) % 4));
            FTurn ^= 1;
            QCoreApplication::processEvents();
        };
    }

private:
    QWidget FWindow;
    QGridLayout* FLayout;
    std::vector<QDoubleSpinBox*> FSpins;
    std::vector<QComboBox*> FCombos;
    std::size_t FTurn = 0;
};

void SettingsReadToEditors(benchmark::State& state)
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
    std::array<std::vector<int>, 2> shown;
    int turn = 0;
    TBareEditors bare(all.size());
    TPairedSteps steps({ bare.Step(), [&] {
                            model.Settings = images[turn];
                            model.NotifyOwner(ceSettingsAvailability, 0, 0);
                            model.NotifyOwner(ceSettingsRead, 0, 0);
                            shown[turn].clear();
                            for (const Vcl::Morvctrls::TKontrolkaNastaw* editor : all)
                                shown[turn].push_back(editor->Value());
                            turn ^= 1;
                            QCoreApplication::processEvents();
                        } });
    steps.Run(state);
    if (shown[0] == shown[1])
        state.SkipWithError("the editors did not take the new values");
    steps.AddRatio("settings.read_to_editors", 1);
}

BENCHMARK(SettingsReadToEditors)->Unit(benchmark::kMillisecond)->Iterations(TPairedSteps::Rounds);

} // namespace
