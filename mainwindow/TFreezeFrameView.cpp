/*
 * Requests the controller's freeze frames and shows them in a window of their own. A click on the
 * button only sends the request. FramesArrived later fills the grid, then shows the window or
 * starts the timer whose tick gives the no-frames message. The text above the grid follows the
 * selected column.
 */
#include "mainwindow/TFreezeFrameView.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "pages/TFreezeFrameGrid.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TTimer.h"

namespace {

constexpr int NoFreezeFrames = 24;

} // namespace

TFreezeFrameView::TFreezeFrameView(TFrmGui& Gui, TButton& Button, const TEventTexts& Texts)
    : FGui(Gui)
    , FButton(Button)
    , FTexts(Texts)
    , FWindow(new TFrmRamkiZamrozone(&Gui))
{
    FButton.OnClick = TNotifyEvent(this, &TFreezeFrameView::ButtonClick);
    FGui.tmrBrakRamekZamrozonych->SetOnTimer(TNotifyEvent(this, &TFreezeFrameView::NoFramesTimer));
    FWindow->asgridRamkiZamrozone->OnCellChanging
        = [this](TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow) {
              CellChanging(Sender, OldRow, OldCol, NewRow, NewCol, Allow);
          };
}

bool TFreezeFrameView::Fill()
{
    const bool any = TFreezeFrameGrid(*FWindow->asgridRamkiZamrozone, *FGui.Controller(), FTexts).Fill();
    FWindow->FitColumns();
    // Sets the reason for the column selected now; later moves reach it through CellChanging.
    ShowReason(FWindow->asgridRamkiZamrozone->Col());
    if (any)
        FGui.ShowChildWindow(FWindow, true, poOwnerFormCenter, true);
    return any;
}

void TFreezeFrameView::FramesArrived()
{
    if (!Fill())
        FGui.tmrBrakRamekZamrozonych->SetEnabled(true);
    // Unlike EnableButton, this asks only about the archive mode and not about the capability.
    FButton.SetEnabled(!FGui.Controller()->ArchiveMode());
}

void TFreezeFrameView::EnableButton()
{
    const TSterownik& model = *FGui.Controller();
    FButton.SetEnabled(!model.ArchiveMode() && model.Capabilities().HasFreezeFrames());
}

void TFreezeFrameView::ButtonClick(TObject*)
{
    if (FGui.RequireControllerOnline())
        FGui.Controller()->Vehicle().RequestFreezeFrames();
}

void TFreezeFrameView::NoFramesTimer(TObject*)
{
    // Stopped before the box opens, so that the timer cannot tick again behind it and the message
    // comes once.
    FGui.tmrBrakRamekZamrozonych->SetEnabled(false);
    Dialogs().MessageBox(&FGui, FGui.LanguageModule()->GetMessageText(NoFreezeFrames), QStringLiteral("PELM VUSK"),
        MB_OK | MB_ICONWARNING);
}

void TFreezeFrameView::ShowReason(int Column)
{
    FWindow->Panel1->SetCaption(
        TFreezeFrameGrid(*FWindow->asgridRamkiZamrozone, *FGui.Controller(), FTexts).ReasonText(Column));
}

void TFreezeFrameView::CellChanging(TObject*, int, int OldCol, int, int NewCol, bool& Allow)
{
    // The event comes before the move, so the new column is passed on instead of being read from
    // the grid. A refused move, or one within the same column, leaves the text as it is.
    if (Allow && NewCol != OldCol)
        ShowReason(NewCol);
}
