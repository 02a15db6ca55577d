// Switches the language through the language menu with every secondary
// window open, so that the main window, its pages, the wizard and the open
// windows all take the other language's texts. The baseline, measured in
// the same run, sets as many texts as the translation reaches (every control
// with a text key, counted here) on plain Qt labels.
#include "bench/Figures.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "mainwindow/TUpdateDownload.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TMenuItem.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = Figures::CpuClock;
// Used for the main window and for the window of bare labels, so that both lay out and paint in
// the same area.
constexpr QSize WindowSize(1024, 700);
// MainWindowLanguage sets this and texts; BareLabels reads them to size its baseline and to add
// the figures. The first must therefore run before the second.
double switchMs = 0;
int texts = 0;

// Start must come from the same processor-time clock. Time the process spends waiting is not
// counted, while work in its other threads is. With no iterations the result is 0.
double MsPerIteration(benchmark::State& state, Clock::time_point Start)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
    return state.iterations() ? ms / static_cast<double>(state.iterations()) : 0;
}

void MainWindowLanguage(benchmark::State& state)
{
    // The declaration order matters: the window is destroyed first, then the store its options
    // point to, then the folder holding the store's file.
    QTemporaryDir folder;
    TRegistryStore store{ folder.filePath(QStringLiteral("PELM-VUSK.reg")) };
    TFrmGui gui{ nullptr };
    // Set before DoCreate, so that options used during creation already go to the temporary store.
    gui.Options().SetRootKey(TRegKey{ &store, QString() });
    static_cast<TForm&>(gui).DoCreate();
    gui.resize(WindowSize);
    gui.show();
    std::vector<QWidget*> windows{ &gui };
    for (TForm* window : std::initializer_list<TForm*>{ gui.FrmFiltrObrotow, gui.FrmTypWtrysku, gui.FrmAdaptacja,
             gui.FrmDzwiekPrzelaczenia, gui.FrmOpoznieniePrzelaczenia, gui.FrmSzybkiStart, gui.FrmTypSilnika,
             gui.FrmPodrzewanieWtryskiwaczy, gui.FrmOpcjePrzyspieszenia, gui.FrmDotryskiBenzynowe,
             gui.MessageHistoryWindow(), gui.FrmOscyloskop, gui.FrmSposobObslugiObd, gui.FrmUstawieniaWykresu,
             gui.GasInjectors().Window(), gui.SwitchPanelViews().GasLevel().Window(), gui.ChangeHistory().Window(),
             gui.OperatingLog().Window(), &gui.SupportReport().Form(), &gui.UpdateDownload().Window() }) {
        window->Show();
        windows.push_back(window);
    }
    // Handles the events queued by showing the windows now, so that the first language switch is
    // not charged for them.
    QCoreApplication::processEvents();
    // Google Benchmark may call this function several times while it sizes the iterations; without
    // the reset the counts would add up, 500 controls becoming 1000 on the second call.
    texts = 0;
    for (QWidget* window : windows)
        for (const TControl* control : window->findChildren<TControl*>())
            texts += control->Tag() != 0;
    // Slot 1 takes the Ukrainian item and slot 0 any other, the last one winning if there are
    // several. The timed loop clicks both slots, so the menu must supply both kinds.
    TMenuItem* items[2] = {};
    for (int index = 0; index < gui.menuJezyk->Count(); ++index) {
        TMenuItem* item = gui.menuJezyk->Items(index);
        items[item->Tag() == TModulJezyka::LanguageUkrainian ? 1 : 0] = item;
    }
    // Goes 1, 0, 1, 0, so that consecutive clicks ask for different languages.
    int next = 1;
    const auto start = Clock::now();
    for (auto _ : state) {
        items[next]->Click();
        next = 1 - next;
        // Inside the timed loop on purpose: layout and repaint events that the new texts cause
        // belong to the cost of a switch. BareLabels does the same.
        QCoreApplication::processEvents();
    }
    switchMs = MsPerIteration(state, start);
}

// If MainWindowLanguage has not run, texts is 0 and no labels are made.
void BareLabels(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Plain pointers for the loop; the window on the stack owns the labels.
    std::vector<QLabel*> labels;
    for (int index = 0; index < texts; ++index) {
        labels.push_back(new QLabel(&window));
        layout->addWidget(labels.back());
    }
    window.resize(WindowSize);
    window.show();
    // The two texts differ because QLabel::setText returns early when given the text it already
    // shows, which would leave nothing to measure.
    const QString words[2] = { QStringLiteral("Обороты двигателя"), QStringLiteral("Оберти двигуна") };
    int next = 1;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (QLabel* label : labels)
            label->setText(words[next]);
        next = 1 - next;
        QCoreApplication::processEvents();
    }
    // The baseline time is taken here, right after the loop and before the window is destroyed. A
    // repeated run replaces both figures by name.
    Figures::AddRatio("language.switch", switchMs, "ms", MsPerIteration(state, start), "ms");
    Figures::Add("language.switch_texts", texts, "texts");
}

// Google Benchmark runs these in the order of registration, which gives BareLabels its count and
// the switch time. Keep this one first.
BENCHMARK(MainWindowLanguage)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLabels)->Unit(benchmark::kMillisecond);

} // namespace
