/*
 * Records operating events in the model and shows them in the page's grid, which is then copied to
 * the separate log window. Add and Clear change the model's list and call Refresh, which fills the
 * grid from it; ShowOld fills the same grid from the archive without touching that list, so the
 * next Refresh replaces the old log on screen.
 */
#include "mainwindow/TOperatingLog.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TGridColumns.h"
#include "pages/TGridCopy.h"
#include "pages/TGridHeadings.h"
#include "pages/TOperatingLogGrid.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TDialogs.h"

TOperatingLog::TOperatingLog(TFrmGui& Gui, TAdvStringGrid& Grid, const TEventTexts& Texts,
    TOperatingLogGrid::TTimeText TimeText)
    : FTimeText(std::move(TimeText))
    , FGui(Gui)
    , FGrid(Grid)
    , FTexts(Texts)
    , FWindow(new TFrmRejestrStanuPracy(&Gui))
{
}

void TOperatingLog::Add(int Type)
{
    TSterownik& model = *FGui.Controller();
    if (!model.Identified() && Type != ConnectionEvent && Type != LinkConnectedEvent)
        return;
    // Without a ScopeDuration callback the entry is stamped 0. The value is scaled by a
    // thousandth, so 2500 is stored as 2.5.
    const double duration = FGui.ScopeDuration ? FGui.ScopeDuration() : 0.0;
    model.OperatingLog.emplace_back(Type, duration * 0.001);
    Refresh();
}

void TOperatingLog::Refresh()
{
    TGridHeadings::Set(FGrid, *FGui.LanguageModule(), { 9, 7, 8 });
    TOperatingLogGrid::Fill(FGrid, FGui.Controller()->OperatingLog, FTexts, FTimeText);
    CopyToWindow();
}

void TOperatingLog::ShowOld()
{
    TGridHeadings::Set(FGrid, *FGui.LanguageModule(), { 9, 7, 8 });
    TOperatingLogGrid::FillOld(FGrid, FGui.Controller()->Archives().OldOperatingLog);
    CopyToWindow();
}

void TOperatingLog::CopyToWindow()
{
    TGridCopy::Copy(FGrid, *FWindow->advsgridRejestrStanuPracy);
    // A hundredth entry's number, a longer time: wider than the last ones.
    TGridColumns::FitOperatingLog(FGrid);
    TGridColumns::FitOperatingLog(*FWindow->advsgridRejestrStanuPracy);
    // Selects the last row, where the newest entry stands, since Add appends.
    FGrid.SelectCell(0, FGrid.RowCount() - 1);
}

void TOperatingLog::Clear()
{
    FGui.Controller()->OperatingLog.clear();
    Refresh();
}

void TOperatingLog::ClearClick(TObject*)
{
    // Only the button checks the connection and asks first; Clear itself empties the log at once.
    if (!FGui.RequireControllerOnline())
        return;
    const QString question = FGui.LanguageModule()->GetMessageText(31);
    if (Dialogs().MessageBox(&FGui, question, QStringLiteral("PELM VUSK"), MB_OKCANCEL | MB_ICONWARNING) == IDOK)
        Clear();
}

void TOperatingLog::NewWindowClick(TObject*)
{
    // Passing the opposite of the present visibility makes the button a toggle.
    FGui.ShowChildWindow(FWindow, !FWindow->isVisible(), poOwnerFormCenter, true);
}
