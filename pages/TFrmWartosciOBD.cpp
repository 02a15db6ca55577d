/*
 * Lays out a resizable window with a three-column grid and a status bar. The constructor fixes the
 * widths of the outer columns, and Resize gives the middle one the rest.
 */
#include "pages/TFrmWartosciOBD.h"

#include "pages/FormParts.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TStatusBar.h"

#include <algorithm>

using FormParts::Make;

TFrmWartosciOBD* FrmWartosciOBD = nullptr;

namespace {

constexpr int TitleTag = 36;
constexpr int ClientWidth = 784, ClientHeight = 428;
// Left of the name column besides the other two.
constexpr int NameRoom = 26;

} // namespace

TFrmWartosciOBD::TFrmWartosciOBD(TComponent* AOwner)
    : TEscapeForm(AOwner)
    , StatusBar1(Make<TStatusBar>(this, this, "StatusBar1"))
    , sgridObdPidy(Make<TAdvStringGrid>(this, this, "sgridObdPidy"))
{
    SetName(QStringLiteral("FrmWartosciOBD"));
    SetCaption(QStringLiteral("OBD - значения параметров"));
    resize(ClientWidth, ClientHeight);
    // The starting size is also the minimum; the zeros set no upper limit.
    SetConstraints({ ClientWidth, ClientHeight, 0, 0 });
    SetDoubleBuffered(true);
    SetTag(TitleTag);
    sgridObdPidy->SetAlign(alClient);
    sgridObdPidy->SetColCount(3);
    sgridObdPidy->SetRowCount(2);
    sgridObdPidy->SetColWidths(0, 80);
    sgridObdPidy->SetColWidths(2, 160);
}

void TFrmWartosciOBD::Resize()
{
    // A grid 784 wide gives 784 - 80 - 160 - 26 = 518. The lower bound of 0 keeps a very narrow
    // grid from producing a negative width.
    sgridObdPidy->SetColWidths(1,
        std::max(0, sgridObdPidy->Width() - sgridObdPidy->ColWidths(0) - sgridObdPidy->ColWidths(2) - NameRoom));
    TEscapeForm::Resize();
}
