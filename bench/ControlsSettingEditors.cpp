// Builds a settings form once and paints it: 170 setting editors (110
// spinners with a format and a unit, 60 lists of 2 to 8 items) in six grid
// panels, laid out and rendered. The baseline, measured in turn with it, is
// 170 rows of bare Qt widgets (label, spin box or combo box, tool button) in
// six grid layouts, built and rendered the same way.
#include "bench/PairedSteps.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyGridPanel.h"
#include "controls/TSpinner.h"
#include "platform/vcl/TForm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Two row builders, BareRows and SettingEditors, fill a form with the same layout of groups,
// captions and values. BuildAndPaint wraps either into a step for TPairedSteps that creates the
// form, calls the builder, renders to an off-screen image and lets the form go. The constants
// below are shared by both builders and by the image size, so changing one alters both sides
// alike. The form is never shown, and the window system's own painting stays out of the
// comparison.
constexpr int Editors = 170;
constexpr int Spinners = 110;
constexpr int Groups = 6;
// Rounds up so that the fullest group fits: (170 + 5) / 6 = 29. As 170 = 6 * 28 + 2, groups 0 and
// 1 take 29 rows and the other four take 28.
constexpr int RowsPerGroup = (Editors + Groups - 1) / Groups;
constexpr int GroupWidth = 420;
constexpr int GroupHeight = RowsPerGroup * 27;

// Gives 2 to 8 items, varying from one list to the next: editor 110 gets 2 + 5 = 7, editor 112
// gets 2 + 0 = 2. The minimum of 2 matters, because both builders select index 1.
int ItemsOf(int Editor)
{
    return 2 + Editor % 7;
}

// A step builds a form of the given rows, paints it and destroys it.
template <class Build>
TPairedSteps::Step BuildAndPaint(Build build)
{
    // Allocated once, outside the step, so that its cost is not in the measured time. Copies of
    // the step share it through the pointer. The size holds three groups across and two down, 1260
    // by 1566.
    auto image = std::make_shared<QImage>(3 * GroupWidth, 2 * GroupHeight, QImage::Format_ARGB32_Premultiplied);
    return [build, image] {
        // Local to the step: the form and the widgets it owns are destroyed before the step
        // returns, which makes the teardown part of what is measured.
        auto form = std::make_unique<TForm>(nullptr);
        form->resize(image->size());
        build(form.get());
        // render() also activates pending layouts of a widget that was never shown, so layout work
        // falls inside the step.
        form->render(image.get());
        benchmark::DoNotOptimize(image->constBits());
    };
}

void BareRows(TForm* form)
{
    QGridLayout* layouts[Groups];
    for (int g = 0; g < Groups; ++g) {
        auto* group = new QWidget(form);
        // Places groups in reading order, three to a row: group 4 goes to column 1, row 1, at
        // (420, 783).
        group->setGeometry((g % 3) * GroupWidth, (g / 3) * GroupHeight, GroupWidth, GroupHeight);
        layouts[g] = new QGridLayout(group);
        layouts[g]->setColumnStretch(1, 1);
    }
    for (int i = 0; i < Editors; ++i) {
        QGridLayout* layout = layouts[i % Groups];
        const int row = i / Groups;
        // The widgets are made without a parent; addWidget gives them to the group that owns the
        // layout, and so to the form.
        layout->addWidget(new QLabel(QStringLiteral("Setting %1").arg(i)), row, 0);
        if (i < Spinners) {
            auto* spin = new QDoubleSpinBox;
            spin->setSuffix(QStringLiteral(" ms"));
            spin->setDecimals(1);
            spin->setRange(0, 1000);
            spin->setValue(i * 0.5);
            layout->addWidget(spin, row, 1);
        } else {
            auto* combo = new QComboBox;
            for (int item = 0; item < ItemsOf(i); ++item)
                combo->addItem(QStringLiteral("Option %1").arg(item));
            combo->setCurrentIndex(1);
            layout->addWidget(combo, row, 1);
        }
        auto* details = new QToolButton;
        details->setText(QStringLiteral("..."));
        layout->addWidget(details, row, 2);
    }
}

void SettingEditors(TForm* form)
{
    Vcl::Morvctrls::TMyGridPanel* grids[Groups];
    for (int g = 0; g < Groups; ++g) {
        auto* grid = new Vcl::Morvctrls::TMyGridPanel(form);
        grid->SetParent(form);
        grid->SetBounds((g % 3) * GroupWidth, (g / 3) * GroupHeight, GroupWidth, GroupHeight);
        grid->ColumnCollection()->BeginUpdate();
        grid->ColumnCollection()->Clear();
        grid->ColumnCollection()->Add(ssPercent, 100);
        grid->ColumnCollection()->EndUpdate();
        grid->RowCollection()->BeginUpdate();
        grid->RowCollection()->Clear();
        // Equal shares, 100 / 29 or about 3.45 percent a row. Groups with 28 editors keep the last
        // row empty.
        for (int row = 0; row < RowsPerGroup; ++row)
            grid->RowCollection()->Add(ssPercent, 100.0 / RowsPerGroup);
        grid->RowCollection()->EndUpdate();
        grids[g] = grid;
    }
    for (int i = 0; i < Editors; ++i) {
        auto* editor = new Vcl::Morvctrls::TKontrolkaNastaw(form);
        editor->SetParent(grids[i % Groups]);
        editor->SetCaption(QStringLiteral("Setting %1").arg(i));
        if (i < Spinners) {
            Vcl::Morvctrls::TSpinner* spinner = editor->Spinner();
            // The limits and the format match the bare spin box: 10000 * 0.1 is its maximum of
            // 1000, and position 545 of editor 109 is 54.5, the same as 109 * 0.5.
            spinner->SetMax(10000);
            spinner->SetValueMultiplier(0.1L);
            spinner->SetFormat(QStringLiteral("0.0 ms"));
            editor->SetPosition(i * 5);
            spinner->SetVisible(true);
        } else {
            for (int item = 0; item < ItemsOf(i); ++item)
                editor->List()->AddItem(QStringLiteral("Option %1").arg(item), item);
            // Selected after the items are in, so that index 1 exists.
            editor->SetPosition(1);
            editor->List()->SetVisible(true);
        }
        editor->SetAlign(alClient);
        editor->DetailsButton()->SetVisible(true);
        editor->SetVisibleEnabled(true, true);
    }
}

void SettingEditorsBuildPaint(benchmark::State& state)
{
    // The order counts: the bare rows come first as the baseline, and the index 1 given to
    // AddRatio means the second step.
    TPairedSteps steps({ BuildAndPaint(BareRows), BuildAndPaint(SettingEditors) });
    steps.Run(state);
    steps.AddRatio("controls.setting_editors.build_paint", 1);
}

// A fixed iteration count keeps Google Benchmark from choosing its own and running the function
// again to find it.
BENCHMARK(SettingEditorsBuildPaint)->Unit(benchmark::kMillisecond)->Iterations(TPairedSteps::Rounds);

} // namespace
