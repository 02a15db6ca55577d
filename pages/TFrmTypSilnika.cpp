/*
 * Adds to the base settings window two option groups, of which at most one is visible, and a note.
 * The constructor hides both groups through ShowEngineGroups(0); one appears once that method is
 * given its type.
 */
#include "pages/TFrmTypSilnika.h"

#include "controls/TMyGridPanel.h"
#include "platform/vcl/TCustomPanel.h"

namespace {

constexpr int HeaderRows = 26;

} // namespace

TFrmTypSilnika::TFrmTypSilnika(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmTypSilnika", 22, QStringLiteral("Тип двигателя - настройки"), 1)
{
    SetFormStyle(fsStayOnTop);
    // The type's header above its editor, then the group that fits the type.
    pnlTypSilnika = Header(this, "pnlTypSilnika", 179, QStringLiteral("Тип двигателя"));
    // A Top one less than the grid's places the header before it.
    pnlTypSilnika->SetBounds(0, grdpnl->Top() - 1, pnlTypSilnika->Width(), pnlTypSilnika->Height());
    pnlTurbo = Band(this, "pnlTurbo", HeaderRows + RowHeight + 4);
    pnlOpisTurbo = Header(pnlTurbo, "pnlOpisTurbo", 181, QStringLiteral("Настройки турбо"));
    grdpnlTurbo = EditorGrid(pnlTurbo, "grdpnlTurbo", 1);
    // Room for the header, three editor rows and a gap of 8.
    pnlValvetronic = Band(this, "pnlValvetronic", HeaderRows + 3 * RowHeight + 8);
    pnlOpisValetronic = Header(pnlValvetronic, "pnlOpisValetronic", 180, QStringLiteral("Настройки Valvetronic"));
    grdpnlUstawieniaMaf = EditorGrid(pnlValvetronic, "grdpnlUstawieniaMaf", 3);
    grdpnlKalkulatorMaf = EditorGrid(this, "grdpnlKalkulatorMaf", 0);
    grdpnlKalkulatorMaf->SetVisible(false);
    rchedtKomunikat = Note("pnlKomunikat", "rchedtKomunikat");
    ShowEngineGroups(0);
}

void TFrmTypSilnika::ShowEngineGroups(int EngineType)
{
    // Each group tests its own number, so types other than 1 and 2 hide both.
    pnlTurbo->SetVisible(EngineType == 1);
    pnlValvetronic->SetVisible(EngineType == 2);
}
