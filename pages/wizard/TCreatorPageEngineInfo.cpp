/*
 * Builds a page with three captioned engine editors above three slots that span both columns.
 */
#include "pages/wizard/TCreatorPageEngineInfo.h"

#include "controls/TMyPanel.h"
#include "controls/TSpinner.h"
#include "pages/TVehicleEditors.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TEdit.h"

TCreatorPageEngineInfo::TCreatorPageEngineInfo(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageEngineInfo", 40200, QStringLiteral("Описание двигателя"))
{
    Header(40203, QStringLiteral("Описание двигателя"));
    // The smallest share, 14, sets the page's least height; the last row gets about twice that.
    TCustomGridPanel* grid = Grid(this, "GridPanel1", { 40, 60 }, { 14, 14, 14, 14, 14, 30 });
    Cell(grid, "Ctrl_01", 0, 0, 4800, QStringLiteral("Мощность двигателя [л.с.]"));
    edtInfoMocSilnika = InCell(TVehicleEditors::Power(this), grid, 1, 0);
    Cell(grid, "Ctrl_02", 0, 1, 4700, QStringLiteral("Объём двигателя [см³]"));
    edtInfoPojemnosc = InCell(TVehicleEditors::Capacity(this), grid, 1, 1);
    Cell(grid, "Ctrl_03", 0, 2, 4600, QStringLiteral("Код двигателя"));
    // InCell returns the control it was given in its own type, so placing and storing fit in one
    // statement.
    edtInfoKodSilnika
        = InCell(TVehicleEditors::Text(this, "edtInfoKodSilnika", TVehicleEditors::EngineCodeLength, true), grid, 1, 2);
    // Slots 4 to 6 go into rows 3 to 5, the last being the tall one.
    Slots(grid, 4, 6, 3);
}
