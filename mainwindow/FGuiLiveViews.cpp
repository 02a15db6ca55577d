// The main window's live views: the oscilloscopes and the oscilloscope's own
// window, and what the controller's events change in them.
#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TPageViews.h"
#include "pages/TFrmOscyloskop.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TTabSheet.h"

namespace {

TPanel* HostPanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Height)
{
    auto* panel = new TPanel(Owner);
    panel->SetName(QString::fromLatin1(Name));
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetBounds(0, 0, 200, Height);
    panel->SetAlign(Align);
    return panel;
}

} // namespace

void TFrmGui::BuildLiveViews()
{
    pnlOscyloskop = HostPanel(this, tbsOscyloskop, "pnlOscyloskop", alClient, 0);
    pnlKalibracja = HostPanel(this, Panel47, "pnlKalibracja", alBottom, 220);
    FLiveViews = std::make_unique<TLiveViews>(*FController, *FLanguageModule, this, pnlOscyloskop, pnlKalibracja);
    ScopeDuration = [this] { return static_cast<double>(FLiveViews->Scopes().Main()->GetDuration()); };
    FrmOscyloskop = new TFrmOscyloskop(this);
    FrmOscyloskop->OnClose = TCloseEvent(this, &TFrmGui::FrmOscyloskopClose);
}

void TFrmGui::CreateLiveViewParts()
{
    FLiveViews->Scopes().CreateChannels();
    FLiveViews->Scopes().RestartCalibration();
}

void TFrmGui::FrmOscyloskopClose(TObject*, TCloseAction&)
{
    pnlOscyloskop->SetParent(tbsOscyloskop);
    pnlOscyloskop->SetAlign(alClient);
    FPageViews->SetPageTabVisible(tbsOscyloskop, true);
    // The window is on its way out: the page, not the window, shows the
    // oscilloscope from here on.
    FrmOscyloskop->hide();
    ActivatePage(tbsOscyloskop);
}
