#include "platform/vcl/TPageControl.h"

#include "platform/vcl/TTabRow.h"
#include "platform/vcl/TTabRows.h"
#include "platform/vcl/TTabSheet.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <utility>

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner)
    , FTabRows(std::make_unique<TTabRows>(this, [this](TTabRow* Row) { Connect(Row); }))
{
    resize(289, 193);
}

TPageControl::~TPageControl() = default;

void TPageControl::Connect(TTabRow* Row)
{
    connect(Row, &QTabBar::tabBarClicked, this, &TPageControl::TabClicked);
    connect(Row, &QTabBar::currentChanged, this, &TPageControl::KeepActiveTab);
}

QTabBar* TPageControl::TabBar() const
{
    return FTabRows->RowOf(ActiveTab());
}

QTabBar* TPageControl::TabBarOf(int Tab) const
{
    return FTabRows->RowOf(Tab);
}

void TPageControl::SetOwnerDraw(bool Value)
{
    FOwnerDraw = Value;
    RepaintTabs();
}

void TPageControl::RepaintTabs()
{
    FTabRows->Repaint();
}

int TPageControl::IndexOfPage(const TTabSheet* Page) const
{
    const auto found = std::find(FPages.begin(), FPages.end(), Page);
    return found == FPages.end() ? -1 : static_cast<int>(found - FPages.begin());
}

int TPageControl::ActivePageIndex() const
{
    return IndexOfPage(FActivePage);
}

void TPageControl::SetActivePage(TTabSheet* Page)
{
    if (Page && (Page->PageControl() != this || !Page->TabVisible()))
        return;
    if (Page == FActivePage)
        return;
    FActivePage = Page;
    if (!Page) {
        UpdateTabs();
        return;
    }
    // The tabs stand as they are: only the current one moves.
    FUpdatingTabs = true;
    FTabRows->SetCurrent(ActiveTab());
    FUpdatingTabs = false;
    PlacePages();
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    Page->SetParent(this);
    if (!FActivePage && Page->TabVisible())
        FActivePage = Page;
    // The new page's tab goes last; the tabs before it stay.
    if (Page->TabVisible()) {
        FUpdatingTabs = true;
        FTabRows->AddTab(Page->Caption());
        if (Page == FActivePage)
            FTabRows->SetCurrent(FTabRows->Count() - 1);
        FUpdatingTabs = false;
    }
    PlacePages();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    if (FActivePage == Page)
        FActivePage = nullptr;
    UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    if (FActivePage && !FActivePage->TabVisible()) {
        const auto next
            = std::find_if(FPages.begin(), FPages.end(), [](TTabSheet* Page) { return Page->TabVisible(); });
        FActivePage = next == FPages.end() ? nullptr : *next;
    }
    FUpdatingTabs = true;
    FTabRows->RemoveTabs();
    for (TTabSheet* page : FPages) {
        if (!page->TabVisible())
            continue;
        FTabRows->AddTab(page->Caption());
        if (page == FActivePage)
            FTabRows->SetCurrent(FTabRows->Count() - 1);
    }
    FUpdatingTabs = false;
    PlacePages();
}

void TPageControl::UpdateTabText(const TTabSheet* Page)
{
    const int tab = TabOf(Page);
    if (tab < 0)
        return;
    FTabRows->SetTabText(tab, Page->Caption());
    PlaceLater();
}

void TPageControl::TabClicked(int Tab)
{
    if (FUpdatingTabs || Tab < 0)
        return;
    int visible = -1;
    for (TTabSheet* page : FPages) {
        if (page->TabVisible() && ++visible == Tab) {
            if (page == FActivePage)
                return;
            bool allowed = true;
            if (OnChanging)
                OnChanging(this, allowed);
            if (!allowed)
                return;
            // The rows keep their tabs and scroll; placing the pages makes
            // the clicked tab every row's current one.
            FActivePage = page;
            PlacePages();
            if (OnChange)
                OnChange(this);
            return;
        }
    }
}

int TPageControl::TabOf(const TTabSheet* Page) const
{
    if (!Page || !Page->TabVisible())
        return -1;
    return static_cast<int>(std::count_if(FPages.begin(), std::find(FPages.begin(), FPages.end(), Page),
        [](const TTabSheet* Other) { return Other->TabVisible(); }));
}

int TPageControl::ActiveTab() const
{
    return TabOf(FActivePage);
}

void TPageControl::KeepActiveTab()
{
    // A refused change, or a click whose handler moved the row, leaves the
    // bar on a tab whose page is not shown: it goes back to the shown one.
    // A clicked row's new current tab becomes the other rows' too.
    const int active = ActiveTab();
    if (FUpdatingTabs || active < 0)
        return;
    FUpdatingTabs = true;
    FTabRows->SetCurrent(active);
    FUpdatingTabs = false;
}

void TPageControl::PlaceLater()
{
    // A window translating its pages' captions renames many tabs in a row:
    // their rows are fitted once, after the last.
    if (!std::exchange(FPlacePending, true))
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TPageControl::event(QEvent* Event)
{
    if (Event->type() == QEvent::LayoutRequest && FPlacePending)
        PlacePages();
    return TWinControl::event(Event);
}

void TPageControl::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    PlacePages();
}

void TPageControl::PlacePages()
{
    FPlacePending = false;
    const QRect area = contentsRect();
    // Tabs hidden and shown in the rows move the rows' current tabs: they
    // go back to the active one.
    const bool updating = std::exchange(FUpdatingTabs, true);
    const int tabHeight = FTabRows->Place(area, ActiveTab());
    FTabRows->SetCurrent(ActiveTab());
    FUpdatingTabs = updating;
    for (TTabSheet* page : FPages) {
        if (page->Parent() != this)
            continue;
        page->SetAlignedBounds(area.left() + 2, area.top() + tabHeight + 2, area.width() - 4,
            area.height() - tabHeight - 4);
        page->SetVisible(page == FActivePage);
    }
}
