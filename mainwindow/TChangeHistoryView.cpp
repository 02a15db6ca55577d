/*
 * Builds a section with a title bar and a grid at the bottom of a page, and keeps the grid of a
 * separate window equal to it. Fill writes headings and rows into the page's grid and copies the
 * result over. A resize of the page's grid shares out its columns again.
 */
#include "mainwindow/TChangeHistoryView.h"

#include "controller/TSterownik.h"
#include "mainwindow/FGui.h"
#include "pages/FormParts.h"
#include "pages/TChangeHistoryGrid.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TGridColumns.h"
#include "pages/TGridCopy.h"
#include "pages/TGridHeadings.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"

using FormParts::Make;

namespace {

constexpr int SectionHeight = 220, TitleHeight = 22, ButtonWidth = 150, ButtonHeight = 20;

} // namespace

// The window and the controls are created with the main form as owner; nothing here deletes them.
TChangeHistoryView::TChangeHistoryView(TFrmGui& Gui, TWinControl* Page)
    : FGui(Gui)
    , FWindow(new TFrmHistoriaZmianSterownik(&Gui))
{
    auto* section = Make<TCustomPanel>(&Gui, Page, "pnlHistoriaZmian");
    section->SetBevelOuter(bvNone);
    section->SetBounds(0, 10000, Page->Width(), SectionHeight);
    section->SetAlign(alBottom);
    TCustomPanel* title = FormParts::Header(&Gui, section, "pnlTytulHistoriaZmian", 98,
        QStringLiteral("Список последних изменений в контроллере"), TitleHeight);
    btnHistoriaZmianNoweOkno
        = Make<TButton>(&Gui, title, "btnHistoriaZmianNoweOkno", 489, QStringLiteral("В новом окне"));
    btnHistoriaZmianNoweOkno->Font()->Assign(*Gui.Font());
    title->SetAlignment(taLeftJustify);
    // Placed 4 pixels off the title's right edge at its present width; the right anchor then keeps
    // that gap when the title is resized.
    btnHistoriaZmianNoweOkno->SetBounds(title->Width() - ButtonWidth - 4, 1, ButtonWidth, ButtonHeight);
    btnHistoriaZmianNoweOkno->SetAnchors(TAnchors{ akTop, akRight });
    btnHistoriaZmianNoweOkno->OnClick = TNotifyEvent(this, &TChangeHistoryView::NewWindowClick);
    sgridHistoriaZmian = Make<TAdvStringGrid>(&Gui, section, "sgridHistoriaZmian");
    sgridHistoriaZmian->SetAlign(alClient);
    sgridHistoriaZmian->SetColCount(3);
    sgridHistoriaZmian->SetRowCount(2);
    sgridHistoriaZmian->OnResize = TNotifyEvent(this, &TChangeHistoryView::FitColumns);
}

void TChangeHistoryView::Fill()
{
    TGridHeadings::Set(*sgridHistoriaZmian, *FGui.LanguageModule(), { 13, 14, 15 });
    TChangeHistoryGrid::Fill(*sgridHistoriaZmian, FGui.Controller()->History().HistoryList, *FGui.LanguageModule());
    // Copied only once headings and rows are in place, since the window's grid is not filled by
    // itself.
    TGridCopy::Copy(*sgridHistoriaZmian, *FWindow->sgridHistoriaZmian);
    FWindow->edtInfoKodKomputera->SetText(TChangeHistoryGrid::PcIdText(FGui.Controller()->History().PcId));
}

void TChangeHistoryView::FitColumns(TObject*)
{
    const int width = sgridHistoriaZmian->Width();
    // A grid 600 wide gives 120 to the first column and 200 to the second; the last takes what is
    // left.
    sgridHistoriaZmian->SetColWidths(0, width / 5);
    sgridHistoriaZmian->SetColWidths(1, width / 3);
    TGridColumns::FitRest(*sgridHistoriaZmian, 2);
}

void TChangeHistoryView::NewWindowClick(TObject*)
{
    // Asks for the opposite of the window's present visibility, which makes the button a toggle.
    FGui.ShowChildWindow(FWindow, !FWindow->isVisible(), poOwnerFormCenter, true);
}
