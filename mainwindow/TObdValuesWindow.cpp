/*
 * Fills the OBD values window from the page's PID grid and keeps its value column current. Refill
 * sets up the rows and leaves their values blank; Refresh later finds each PID again from the
 * number written in column 0, so that text is the only link between a row and its PID. Both do
 * nothing while FrmWartosciOBD is null, and Refresh also skips a hidden window, which is why
 * MenuClick refreshes after showing it.
 */
#include "mainwindow/TObdValuesWindow.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveValueTexts.h"
#include "mainwindow/TLiveViews.h"
#include "pages/TFrmWartosciOBD.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TWindowUpdateLock.h"

namespace {

constexpr int NoObdLinkMessage = 88;
constexpr int PidColumn = 1, NameColumn = 2;

} // namespace

TObdValuesWindow::TObdValuesWindow(TFrmGui& Gui, TSterownik& Model)
    : menuBiezaceWartosciOBD(new TMenuItem(&Gui))
    , FGui(Gui)
    , FModel(Model)
{
    menuBiezaceWartosciOBD->SetName(QStringLiteral("menuBiezaceWartosciOBD"));
    menuBiezaceWartosciOBD->OnClick = TNotifyEvent(this, &TObdValuesWindow::MenuClick);
    Gui.menuObd->Add(menuBiezaceWartosciOBD);
    Translate();
}

void TObdValuesWindow::Translate()
{
    menuBiezaceWartosciOBD->SetCaption(FGui.LanguageModule()->GetTextOrMark(QStringLiteral("4"), QStringLiteral("36")));
}

void TObdValuesWindow::Refill(const TAdvStringGrid& PidGrid)
{
    if (!FrmWartosciOBD)
        return;
    TFrmWartosciOBD& window = *FrmWartosciOBD;
    // Painting is held only for a visible window; the lock lasts until the function returns.
    std::optional<TWindowUpdateLock> lock;
    if (window.isVisible())
        lock.emplace(&window);
    TAdvStringGrid& grid = *window.sgridObdPidy;
    const TModulJezyka& texts = *FGui.LanguageModule();
    // Row 0 is the heading and one data row stays even with no PIDs, so the old contents of row 1
    // are cleared by hand.
    grid.SetRowCount(2);
    grid.ClearRow(1);
    grid.SetCells(0, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("044")));
    grid.SetCells(1, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("011")));
    grid.SetCells(2, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("112")));
    int row = 0;
    for (int source = 1; source < PidGrid.RowCount(); ++source) {
        // A row's position in PidGrid is also its PID number, so that grid must not be sorted or
        // filtered.
        const TPidObd* pid = FModel.Obd().Pid(source);
        if (pid == nullptr || !(pid->Fixed || pid->Listed))
            continue;
        ++row;
        // The grid grows only when needed: the first PID uses the row already there, and three
        // PIDs end with a row count of 4.
        if (row >= grid.RowCount())
            grid.SetRowCount(row + 1);
        grid.SetCells(0, row, PidGrid.Cells(PidColumn, source));
        grid.SetCells(1, row, PidGrid.Cells(NameColumn, source));
        grid.SetCells(2, row, QString());
    }
}

void TObdValuesWindow::Refresh()
{
    if (!FrmWartosciOBD || !FrmWartosciOBD->isVisible())
        return;
    TAdvStringGrid& grid = *FrmWartosciOBD->sgridObdPidy;
    // Both conditions must hold; if either fails, the rows show "-" instead of the last values.
    const bool heard = FGui.LiveViews().Texts().ValuesKnown() && FModel.Obd().IsConnected();
    for (int row = 1; row < grid.RowCount(); ++row) {
        bool ok = false;
        // The first two characters are skipped and the rest is read as hexadecimal, so a remaining
        // "0C" gives PID 12. A blank row fails to parse and is left as it is.
        const int number = grid.Cells(0, row).mid(2).toInt(&ok, 16);
        const TPidObd* pid = ok ? FModel.Obd().Pid(number) : nullptr;
        if (pid != nullptr)
            grid.SetCells(2, row, heard ? pid->PidValueText(true).trimmed() : QStringLiteral("-"));
    }
}

void TObdValuesWindow::MenuClick(TObject*)
{
    if (!FModel.Obd().IsConnected()) {
        FGui.Warn(NoObdLinkMessage);
        return;
    }
    if (!FrmWartosciOBD)
        return;
    FGui.ShowChildWindow(FrmWartosciOBD, true, poOwnerFormCenter, true);
    // Values read before the window was last closed are not shown as now.
    Refresh();
}
