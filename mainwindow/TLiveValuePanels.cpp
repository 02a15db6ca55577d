/*
 * Keeps the rows of live values in the scroll box. A panel's Tag holds its value's id, and
 * finding, refreshing, removing and double clicks all go by it. FPanels gives the order from top
 * to bottom, which Stack restores on screen. Creating or removing rows and updating their
 * visibility call Changed when it is set; rewriting names and values does not.
 */
#include "mainwindow/TLiveValuePanels.h"

#include "controller/TSterownik.h"
#include "controls/TKontrolkaPB.h"
#include "mainwindow/TLiveValueTexts.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TPaintBox.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TWindowUpdateLock.h"

#include <algorithm>
#include <iterator>

using Vcl::Morvctrls::TKontrolkaPB;

namespace {

constexpr int SmallestRow = 24;
constexpr int FirstPid = 256;
constexpr TColor Bank1TrimColour = 0xE6C9E7;
constexpr TColor Bank2TrimColour = 0xFEEDED;

} // namespace

TLiveValuePanels::TLiveValuePanels(TComponent* Owner, TScrollBox* Box, const TSterownik& Model,
    const TLiveValueTexts& Texts)
    : FOwner(Owner)
    , FBox(Box)
    , FModel(Model)
    , FTexts(Texts)
{
}

TKontrolkaPB* TLiveValuePanels::Find(int Id) const
{
    const auto found = std::find_if(FPanels.begin(), FPanels.end(), [Id](auto* p) { return p->Tag() == Id; });
    return found == FPanels.end() ? nullptr : *found;
}

int TLiveValuePanels::RowHeight(int Height) const
{
    const int shown = FModel.CountVisibleLiveValues();
    const int height = shown ? Height / shown : 0;
    // A height of 360 with 12 values shown gives 30; 240 gives 20, raised to 24. With none shown
    // the division is skipped and the result is 24 too.
    return height < SmallestRow ? SmallestRow : height;
}

TKontrolkaPB* TLiveValuePanels::Create(int Id)
{
    TKontrolkaPB* panel = Find(Id);
    const bool made = panel == nullptr;
    if (made)
        panel = new TKontrolkaPB(FOwner, 1, 0.55);
    try {
        panel->SetBounds(0, panel->Top(), FBox->ClientRect().Width(), 19);
        panel->ValuePanel()->SetColor(0xFFFFFF);
        panel->SetVisible(FTexts.IsAvailable(Id));
        TPanel* name = panel->NamePanel();
        name->OnDblClick = TNotifyEvent(this, &TLiveValuePanels::NameDblClick);
        name->setCursor(CursorShape(crHandPoint));
        name->SetTag(Id);
        name->SetShowHint(true);
        if (Id == 262 || Id == 263)
            panel->SetColor(Bank1TrimColour);
        else if (Id == 264 || Id == 265)
            panel->SetColor(Bank2TrimColour);
        panel->SetTag(Id);
        panel->SetAlign(alTop);
        panel->SetValueText(QStringLiteral("0"));
        panel->SetNameText(QLatin1Char(' ') + FTexts.Name(Id, 0));
        const int height = panel->FitFonts(RowHeight(FBox->Height()));
        // Controls aligned to the top are ordered by their Top, so the row starts below both the
        // visible box and its scroll range: a box 400 high with a range of 650 gives 650. This is
        // set before SetParent, when the box first aligns the new row.
        const int top = std::max(FBox->Height(), FBox->VertRange());
        panel->SetBounds(0, top, panel->Width(), height);
        panel->SetParent(FBox);
    } catch (...) {
        // A new panel is not in FPanels yet, so nothing else here would free it. One found there
        // stays, because the list still points to it.
        if (made)
            delete panel;
        throw;
    }
    if (made)
        FPanels.push_back(panel);
    if (Changed)
        Changed();
    return panel;
}

void TLiveValuePanels::RemovePids(const std::vector<int>& Kept)
{
    const auto gone = [&Kept](const TKontrolkaPB* Panel) {
        // An empty Kept removes every row with an id from 256 up; lower ids stay whatever Kept
        // holds.
        return Panel->Tag() >= FirstPid && std::find(Kept.begin(), Kept.end(), Panel->Tag()) == Kept.end();
    };
    TPanelList removed;
    std::copy_if(FPanels.begin(), FPanels.end(), std::back_inserter(removed), gone);
    if (removed.empty())
        return;
    // The rows leave the list before they are deleted, because the test reads each panel's Tag and
    // must not meet a freed one.
    std::erase_if(FPanels, gone);
    for (TKontrolkaPB* panel : removed)
        delete panel;
    if (Changed)
        Changed();
}

void TLiveValuePanels::UpdateVisibility()
{
    bool shown = false;
    for (TKontrolkaPB* panel : FPanels) {
        const bool available = FTexts.IsAvailable(panel->Tag());
        // Visible has to be read before SetVisible changes it. Only a row that comes into view
        // calls for stacking; hiding one does not.
        shown |= available && !panel->Visible();
        panel->SetVisible(available);
    }
    // A row shown late takes its place in the list's order, not the place
    // its value's arrival left it at.
    if (shown)
        Stack();
    if (Changed)
        Changed();
}

void TLiveValuePanels::Stack()
{
    TWindowUpdateLock lock(FBox);
    int top = 0;
    for (TKontrolkaPB* panel : FPanels) {
        // isVisibleTo also counts rows whose box is itself hidden, as on a page behind another.
        // Panels that joined the list under another parent take no room here.
        if (!panel->isVisibleTo(FBox) || panel->Parent() != FBox)
            continue;
        // Positions count from the visible top edge, so the scroll position is taken off: scrolled
        // by 50, rows 24 high start at -50, -26 and -2.
        panel->SetBounds(panel->Left(), top - FBox->VertPosition(), panel->Width(), panel->Height());
        top += panel->Height();
    }
    FBox->Realign();
}

QString TLiveValuePanels::ValueText(int Id) const
{
    return FTexts.Format(Id, !TLiveValueTexts::IsInjectionTime(Id)).trimmed();
}

void TLiveValuePanels::RefreshNames()
{
    for (TKontrolkaPB* panel : FPanels) {
        // The cylinders' rows name their times short, themselves.
        if (!TLiveValueTexts::IsInjectionTime(static_cast<int>(panel->Tag())))
            panel->SetNameText(QLatin1Char(' ') + FTexts.Name(panel->Tag(), 0));
        panel->SetValueText(ValueText(panel->Tag()));
    }
}

void TLiveValuePanels::RefreshValues()
{
    for (TKontrolkaPB* panel : FPanels)
        panel->SetValueText(ValueText(panel->Tag()));
}

void TLiveValuePanels::Blank()
{
    for (TKontrolkaPB* panel : FPanels)
        panel->SetValueText(QStringLiteral("-"));
}

void TLiveValuePanels::NameDblClick(TObject* Sender)
{
    if (NameDoubleClicked)
        NameDoubleClicked(static_cast<TControl*>(Sender)->Tag());
}
