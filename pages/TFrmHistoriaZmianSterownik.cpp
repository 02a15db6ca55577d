/*
 * Lays out a window with a three-column grid over a read-only field and a status bar. The
 * constructor creates and aligns the controls but loads no data; callers fill the grid and the
 * field. Each resize shares the grid's width out among the columns again.
 */
#include "pages/TFrmHistoriaZmianSterownik.h"

#include "pages/FormParts.h"
#include "pages/TGridColumns.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TStatusBar.h"

using FormParts::Make;

namespace {

// The window's title among the window titles.
constexpr int TitleTag = 13;

} // namespace

// Members are initialised in the order the class declares them, so each group box has to be
// declared before the control that takes it as parent.
TFrmHistoriaZmianSterownik::TFrmHistoriaZmianSterownik(TComponent* AOwner)
    : TEscapeForm(AOwner)
    , GroupBox1(
          Make<TGroupBox>(this, this, "GroupBox1", 98, QStringLiteral("Список последних изменений в контроллере")))
    , sgridHistoriaZmian(Make<TAdvStringGrid>(this, GroupBox1, "sgridHistoriaZmian"))
    , GroupBox2(Make<TGroupBox>(this, this, "GroupBox2", 99, QStringLiteral("Код вашего компьютера")))
    , edtInfoKodKomputera(Make<TEdit>(this, GroupBox2, "edtInfoKodKomputera"))
    , StatusBar1(Make<TStatusBar>(this, this, "StatusBar1"))
{
    SetName(QStringLiteral("FrmHistoriaZmianSterownik"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Список последних изменений в контроллере"));
    resize(534, 512);
    // Bottom-aligned controls stack upwards in the order of their places.
    StatusBar1->SetBounds(0, 1000, 534, 19);
    StatusBar1->SetAlign(alBottom);
    GroupBox2->SetBounds(0, 400, 534, 50);
    GroupBox2->SetAlign(alBottom);
    edtInfoKodKomputera->SetAlign(alClient);
    edtInfoKodKomputera->SetReadOnly(true);
    GroupBox1->SetAlign(alClient);
    sgridHistoriaZmian->SetAlign(alClient);
    sgridHistoriaZmian->SetColCount(3);
    sgridHistoriaZmian->SetRowCount(2);
}

void TFrmHistoriaZmianSterownik::LayoutColumns()
{
    // A grid 534 wide gives 89 to column 0 and 178 to column 1; FitRest hands column 2 the
    // remainder.
    const int width = sgridHistoriaZmian->Width();
    sgridHistoriaZmian->SetColWidths(0, width / 6);
    sgridHistoriaZmian->SetColWidths(1, width / 3);
    TGridColumns::FitRest(*sgridHistoriaZmian, 2);
}

void TFrmHistoriaZmianSterownik::Resize()
{
    // The base class goes first, so the columns are measured after it has handled the new size.
    TEscapeForm::Resize();
    LayoutColumns();
}
