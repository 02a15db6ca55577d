// Creates and refreshes every setting editor of the placement table (169, in
// six grid panels) from a controller model with the default settings and the
// default language, as the main window does at start-up and after a read.
// The baseline, measured in turn with it, draws the same rows with bare Qt
// widgets: a label, a spin box or combo box given its range, value and items
// once, and a tool button where the editor shows its details button.
#include "bench/PairedSteps.h"
#include "controller/TSterownik.h"
#include "controls/TMyGridPanel.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSettingEditorPlacements.h"
#include "mainwindow/TSettingEditors.h"
#include "platform/vcl/TForm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Groups = 6;

const std::vector<TSettingEditorPlacement>& Placements()
{
    return SettingEditorPlacements::Table();
}

void BareWidgets(TForm* form)
{
    QGridLayout* layouts[Groups];
    for (int g = 0; g < Groups; ++g)
        layouts[g] = new QGridLayout(new QWidget(form));
    int row = 0;
    for (const TSettingEditorPlacement& place : Placements()) {
        QGridLayout* layout = layouts[row % Groups];
        layout->addWidget(new QLabel(QStringLiteral("Setting %1").arg(place.Index)), row / Groups, 0);
        if (place.Details) {
            auto* details = new QToolButton;
            details->setText(QStringLiteral("..."));
            layout->addWidget(details, row / Groups, 2);
        }
        if (place.IsList) {
            auto* combo = new QComboBox;
            for (int item = 0; item < 4; ++item)
                combo->addItem(QStringLiteral("Option %1").arg(item), item);
            combo->setCurrentIndex(1);
            layout->addWidget(combo, row / Groups, 1);
        } else {
            auto* spin = new QDoubleSpinBox;
            spin->setSuffix(QStringLiteral(" ms"));
            spin->setRange(0, 255);
            spin->setValue(place.Index % 256);
            layout->addWidget(spin, row / Groups, 1);
        }
        ++row;
    }
}

void SettingEditors(TForm* form, TSterownik& model, TModulJezyka& language)
{
    TSettingEditors editors(form, model, language, nullptr, nullptr);
    Vcl::Morvctrls::TMyGridPanel* grids[Groups];
    const int rows = static_cast<int>(Placements().size()) / Groups + 1;
    for (int g = 0; g < Groups; ++g) {
        auto* grid = new Vcl::Morvctrls::TMyGridPanel(form);
        grid->SetParent(form);
        grid->SetBounds((g % 3) * 400, (g / 3) * 450, 400, 450);
        grid->ColumnCollection()->Clear();
        grid->RowCollection()->Clear();
        grid->ColumnCollection()->Add(ssPercent, 100);
        for (int r = 0; r < rows; ++r)
            grid->RowCollection()->Add(ssAbsolute, 26);
        grids[g] = grid;
    }
    int row = 0;
    editors.BeginCreating();
    for (const TSettingEditorPlacement& place : Placements()) {
        const int tagBase = place.Bit >= 0 ? place.TextId - place.Bit : -1;
        editors.Create(place.Index, place.IsList, place.Details, place.ReadOnly, grids[row++ % Groups], place.Bit,
            tagBase);
    }
    editors.EndCreating();
    editors.RefreshAll();
}

// A step builds a form of the given rows and destroys it.
template <class Build>
TPairedSteps::Step OnNewForm(Build build)
{
    return [build] {
        auto form = std::make_unique<TForm>(nullptr);
        form->resize(1200, 900);
        build(form.get());
    };
}

void EditorsBuildRefresh(benchmark::State& state)
{
    TSterownik model{ TControllerEventHandler() };
    TModulJezyka language;
    language.LoadLanguage(3);
    TPairedSteps steps({ OnNewForm(BareWidgets),
        OnNewForm([&model, &language](TForm* form) { SettingEditors(form, model, language); }) });
    steps.Run(state);
    steps.AddRatio("editors.build_refresh", 1);
}

BENCHMARK(EditorsBuildRefresh)->Unit(benchmark::kMillisecond)->Iterations(TPairedSteps::Rounds);

} // namespace
