// The settings pages: the grid panels that hold the main window's setting
// editors, on three tabs of the settings page, and the two grids of the
// calibration page.
#include "controls/EditorGrid.h"
#include "controls/TMyGridPanel.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TSettingsGridFit.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"

#include <utility>

using Vcl::Morvctrls::TMyGridPanel;

namespace {

// Starting height of a grid row; a grid of 9 rows begins 252 high, until FitSettingsGrids measures
// it.
constexpr int RowHeight = 28;
// The left column's width where both columns of a tab have room.
constexpr int ColumnWidth = 360;
// Used both when the calibration column is built and when it is fitted, so title bars and column
// height stay in agreement.
constexpr int TitleHeight = 22;
constexpr TColor TitleColour = 11224593;

// Top-aligned controls stack in the order of their places.
int NextPlace(TWinControl* Parent)
{
    // Steps of 1000 exceed the height of a title or grid here, so a new control always starts
    // below those already aligned and keeps its turn in the stack.
    return Parent->ControlCount() * 1000;
}

// The name is what CreateSettingEditors looks containers up by, and the owner is where it looks.
// Changing either for a panel or grid leaves its editors uncreated.
TPanel* Column(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align)
{
    auto* panel = new TPanel(Owner);
    panel->SetName(QString::fromLatin1(Name));
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    // A left column starts at 0 and the others at 1000, which puts the second column to the right
    // of the first before alignment fixes the real places.
    panel->SetBounds(Align == alLeft ? 0 : 1000, 0, ColumnWidth, 400);
    panel->SetAlign(Align);
    panel->Margins()->SetMargins(4, 4, 4, 4);
    // Margins count in alignment only while this is on.
    panel->SetAlignWithMargins(true);
    return panel;
}

void Title(TComponent* Owner, TWinControl* Parent, int Tag, const QString& Caption)
{
    auto* bar = new TPanel(Owner);
    bar->SetParent(Parent);
    bar->SetTag(Tag);
    bar->SetCaption(Caption);
    bar->SetBevelOuter(bvNone);
    // A panel that paints its parent's background would not show the title colour.
    bar->SetParentBackground(false);
    bar->SetColor(TitleColour);
    bar->Font()->SetColor(0xFFFFFF);
    bar->Font()->SetStyle(TFontStyles{ fsBold });
    // The bar already has its parent and is counted by NextPlace, so the first title of an empty
    // column starts at 1000, not 0.
    bar->SetBounds(0, NextPlace(Parent), Parent->Width(), TitleHeight);
    bar->SetAlign(alTop);
}

TMyGridPanel* Grid(TComponent* Owner, TWinControl* Parent, const char* Name, int Rows)
{
    auto* grid = Vcl::Morvctrls::NewEditorGrid(Owner, Parent, Name, Rows, RowHeight);
    // Width and height are only a start: alTop stretches the grid to its column, and the fit sets
    // the height later.
    grid->SetBounds(0, NextPlace(Parent), Parent->Width(), Rows * RowHeight);
    grid->SetAlign(alTop);
    return grid;
}

TTabSheet* Tab(TComponent* Owner, TPageControl* Control, const char* Name, int Tag, const QString& Caption)
{
    auto* page = new TTabSheet(Owner);
    page->SetName(QString::fromLatin1(Name));
    page->SetTag(Tag);
    page->SetCaption(Caption);
    page->SetPageControl(Control);
    return page;
}

} // namespace

// Has to run before BuildSettingEditing, which takes the adaptation panel, and before
// CreateSettingEditors, which finds the grids by name. The tabs tbsTrybZaawansowany and
// tbsKalibracja must exist already. On each tab the left column has a fixed width and the right
// one takes the rest.
void TFrmGui::BuildSettingsPages()
{
    pgctrlUstawienia = new TPageControl(this);
    pgctrlUstawienia->SetName(QStringLiteral("pgctrlUstawienia"));
    pgctrlUstawienia->SetParent(tbsTrybZaawansowany);
    pgctrlUstawienia->SetAlign(alClient);

    TTabSheet* car
        = Tab(this, pgctrlUstawienia, "tbsUstawieniaInstalacji", 934, QStringLiteral("Автомобиль и установка"));
    TPanel* left = Column(this, car, "pnlUstawieniaAuta", alLeft);
    Title(this, left, 937, QStringLiteral("Автомобиль"));
    grdpnlUstawieniaAuta = Grid(this, left, "grdpnlUstawieniaAuta", 9);
    Title(this, left, 938, QStringLiteral("Эмулятор"));
    pnlEmulatorStacyjka = Grid(this, left, "pnlEmulatorStacyjka", 2);
    TPanel* right = Column(this, car, "pnlKonfiguracjaInstalacji", alClient);
    Title(this, right, 939, QStringLiteral("Конфигурация установки"));
    grdpnlKonfiguracjaInstalacji = Grid(this, right, "grdpnlKonfiguracjaInstalacji", 10);
    // The fourth row's cell shows one of two editors, by the algorithm.
    pnlAdaptacjaZubozenie = new TPanel(this);
    pnlAdaptacjaZubozenie->SetName(QStringLiteral("pnlAdaptacjaZubozenie"));
    pnlAdaptacjaZubozenie->SetBevelOuter(bvNone);
    pnlAdaptacjaZubozenie->SetShowCaption(false);
    // Column and row count from zero, so row 3 is the fourth. The cell is assigned before the grid
    // becomes the panel's parent.
    grdpnlKonfiguracjaInstalacji->ControlCollection()->AddControl(pnlAdaptacjaZubozenie, 0, 3);
    pnlAdaptacjaZubozenie->SetParent(grdpnlKonfiguracjaInstalacji);
    pnlAdaptacjaZubozenie->SetAlign(alClient);

    TTabSheet* switching
        = Tab(this, pgctrlUstawienia, "tbsUstawieniaPrzelaczania", 935, QStringLiteral("Переключение"));
    left = Column(this, switching, "pnlPrzelaczenieGaz", alLeft);
    Title(this, left, 940, QStringLiteral("Переключение на газ"));
    grdpnlPrzelaczenieGaz = Grid(this, left, "grdpnlPrzelaczenieGaz", 8);
    right = Column(this, switching, "pnlPrzelaczenieBenzyna", alClient);
    Title(this, right, 941, QStringLiteral("Переключение на бензин"));
    grdpnlPrzelaczenieBenzyna = Grid(this, right, "grdpnlPrzelaczenieBenzyna", 9);

    TTabSheet* obd = Tab(this, pgctrlUstawienia, "tbsUstawieniaOBDAdaptacji", 936, QStringLiteral("OBD и адаптация"));
    left = Column(this, obd, "pnlUstawieniaOBD", alLeft);
    Title(this, left, 942, QStringLiteral("OBD"));
    grdpnlUstawieniaOBD = Grid(this, left, "grdpnlUstawieniaOBD", 4);
    right = Column(this, obd, "pnlUstawieniaOBDR", alClient);
    Title(this, right, 943, QStringLiteral("Адаптация"));
    grdpnlUstawieniaOBDR = Grid(this, right, "grdpnlUstawieniaOBDR", 5);
    pgctrlUstawienia->SetActivePage(car);

    TPanel* calibration = Column(this, tbsKalibracja, "pnlKalibracjaNastawy", alTop);
    // Replaces the bounds Column gave: 22 for the title, four rows of 28 for the two grids, and 8
    // for the margins, 142 in all.
    calibration->SetBounds(0, 0, 400, TitleHeight + 4 * RowHeight + 8);
    Title(this, calibration, 944, QStringLiteral("Калибровка"));
    GridPanel2 = Grid(this, calibration, "GridPanel2", 2);
    grdpnlTemCisKalib = Grid(this, calibration, "grdpnlTemCisKalib", 2);

    FSettingsGridFit = std::make_unique<TSettingsGridFit>([this] { RequestLayout(); });
    // A grid added to these pages has to join this list as well, or the fit will not know it.
    for (TMyGridPanel* grid :
        { grdpnlUstawieniaAuta, pnlEmulatorStacyjka, grdpnlKonfiguracjaInstalacji, grdpnlPrzelaczenieGaz,
            grdpnlPrzelaczenieBenzyna, grdpnlUstawieniaOBD, grdpnlUstawieniaOBDR, GridPanel2, grdpnlTemCisKalib })
        FSettingsGridFit->Watch(grid);
}

// Works from the outside in: the columns of each tab get their widths, the grids are realigned and
// measured in them, and the calibration column takes its height from the result.
// BuildSettingsPages must have run.
void TFrmGui::FitSettingsGrids()
{
    const QFont base = pnlGlowny->Font()->ToQFont();
    // Each pair stands for the two columns of one tab: a grid's parent is its column and the
    // parent above that is the tab. The calibration grids are stacked in one column, so they have
    // no pair.
    for (const auto& [left, right] : { std::pair(grdpnlUstawieniaAuta, grdpnlKonfiguracjaInstalacji),
             std::pair(grdpnlPrzelaczenieGaz, grdpnlPrzelaczenieBenzyna),
             std::pair(grdpnlUstawieniaOBD, grdpnlUstawieniaOBDR) }) {
        TSettingsGridFit::ShareColumns(left->Parent(), right->Parent(), ColumnWidth, base);
        // The grids take their columns' widths before they are measured, on
        // a tab in front or not.
        for (TWinControl* holder : { left->Parent()->Parent(), left->Parent(), right->Parent() })
            holder->Realign();
    }
    FSettingsGridFit->FitAll(*pnlGlowny->Font());
    // The calibration's column holds its title and both grids.
    TWinControl* column = GridPanel2->Parent();
    // Read after FitAll, when the grid heights are final. Two grids still at 56 each would give 22
    // + 112 + 8 = 142, the height set at creation.
    column->SetBounds(column->x(), column->y(), column->width(),
        TitleHeight + GridPanel2->height() + grdpnlTemCisKalib->height() + 8);
}
