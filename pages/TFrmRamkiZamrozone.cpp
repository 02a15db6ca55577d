/*
 * Builds a window with a bold text strip along its top and a two-column grid over the rest. The
 * constructor puts no data in; whoever fills the grid calls FitColumns afterwards, because the
 * widths come from the cells present at that moment.
 */
#include "pages/TFrmRamkiZamrozone.h"

#include "pages/FormParts.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TStatusBar.h"

#include <QTableWidget>

using FormParts::Make;

namespace {

constexpr int ReasonHeight = 32;

} // namespace

TFrmRamkiZamrozone::TFrmRamkiZamrozone(TComponent* AOwner)
    : TEscapeForm(AOwner)
    , Panel1(Make<TPanel>(this, this, "Panel1"))
    , asgridRamkiZamrozone(Make<TAdvStringGrid>(this, this, "asgridRamkiZamrozone"))
    , StatusBar1(Make<TStatusBar>(this, this, "StatusBar1"))
{
    SetName(QStringLiteral("FrmRamkiZamrozone"));
    SetTag(17);
    SetCaption(QStringLiteral("Стоп-кадры"));
    SetPosition(poOwnerFormCenter);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(784, 662);
    Panel1->SetBounds(0, 0, 784, ReasonHeight);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption(QString());
    Panel1->Font()->SetStyle(TFontStyles{ fsBold });
    StatusBar1->SetVisible(false);
    // Takes what the top panel leaves, so the strip keeps its height of 32 when the window is
    // resized.
    asgridRamkiZamrozone->SetAlign(alClient);
    asgridRamkiZamrozone->SetColCount(2);
    asgridRamkiZamrozone->SetRowCount(28);
}

void TFrmRamkiZamrozone::FitColumns()
{
    asgridRamkiZamrozone->Table()->resizeColumnsToContents();
}
