/*
 * Builds a two-column grid with captions on the left and the matching editors on the right, one
 * vehicle fact to a row. The editors come from TVehicleEditors, which also supplies the length
 * limits for make, model and VIN, and InCell places each one and hands it back for its member.
 * Caption and editor are tied only by sharing a row number, so both must move together.
 */
#include "pages/wizard/TCreatorPageVehicleInfo.h"

#include "controls/TMyPanel.h"
#include "controls/TSpinner.h"
#include "pages/TVehicleEditors.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TEdit.h"

TCreatorPageVehicleInfo::TCreatorPageVehicleInfo(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageVehicleInfo", 40100, QStringLiteral("Описание автомобиля"))
{
    Header(40103, QStringLiteral("Описание автомобиля"));
    TCustomGridPanel* grid = Grid(this, "GridPanel1", { 40, 60 }, { 14, 14, 14, 14, 14, 30 });
    Cell(grid, "Ctrl_01", 0, 0, 4400, QStringLiteral("Марка"));
    edtInfoMarka = InCell(TVehicleEditors::Names(this, "edtInfoMarka", TVehicleEditors::MakeLength), grid, 1, 0);
    Cell(grid, "Ctrl_02", 0, 1, 4500, QStringLiteral("Модель"));
    edtInfoModel = InCell(TVehicleEditors::Names(this, "edtInfoModel", TVehicleEditors::ModelLength), grid, 1, 1);
    Cell(grid, "Ctrl_03", 0, 2, 4900, QStringLiteral("Год выпуска"));
    edtInfoRok = InCell(TVehicleEditors::Year(this), grid, 1, 2);
    Cell(grid, "Ctrl_04", 0, 3, 5000, QStringLiteral("Пробег [км]"));
    edtInfoPrzebieg = InCell(TVehicleEditors::Mileage(this), grid, 1, 3);
    Cell(grid, "Ctrl_05", 0, 4, 4300, QStringLiteral("VIN"));
    edtInfoVin = InCell(TVehicleEditors::Text(this, "edtInfoVin", TVehicleEditors::VinLength, true), grid, 1, 4);
    // Starts empty and spans both columns of the tall last row, with wrapping on for longer text.
    Ctrl_06 = Cell(grid, "Ctrl_06", 0, 5, 0, QString(), 2);
    Ctrl_06->SetWordWrap(true);
}
