#include "platform/vcl/TPageControl.h"

#include "platform/vcl/TTabRow.h"
#include "platform/vcl/TTabSheet.h"

#include <algorithm>

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner), FTabBar(new TTabRow(this))
{
    FTabBar->setDrawBase(true);
    FTabBar->setExpanding(false);
    connect(FTabBar, &QTabBar::tabBarClicked, this, &TPageControl::TabClicked);
    connect(FTabBar, &QTabBar::currentChanged, this, &TPageControl::KeepActiveTab);
    resize(289, 193);
}

QTabBar* TPageControl::TabBar() const
{
    return FTabBar;
}

void TPageControl::SetOwnerDraw(bool Value)
{
    FOwnerDraw = Value;
    RepaintTabs();
}

void TPageControl::RepaintTabs()
{
    FTabBar->update();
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
    FTabBar->setCurrentIndex(ActiveTab());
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
        const int tab = FTabBar->addTab(Page->Caption());
        if (Page == FActivePage)
            FTabBar->setCurrentIndex(tab);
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
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);
    for (TTabSheet* page : FPages) {
        if (!page->TabVisible())
            continue;
        const int tab = FTabBar->addTab(page->Caption());
        if (page == FActivePage)
            FTabBar->setCurrentIndex(tab);
    }
    FUpdatingTabs = false;
    PlacePages();
}

void TPageControl::UpdateTabText(const TTabSheet* Page)
{
    const int tab = TabOf(Page);
    if (tab < 0)
        return;
    FTabBar->setTabText(tab, Page->Caption());
    PlacePages();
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
            // The row keeps its tabs and scroll: the tab bar makes the
            // clicked tab current itself once the click is handled.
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

void TPageControl::KeepActiveTab(int Tab)
{
    // A refused change, or a click whose handler moved the row, leaves the
    // bar on a tab whose page is not shown: it goes back to the shown one.
    const int active = ActiveTab();
    if (FUpdatingTabs || active < 0 || Tab == active)
        return;
    FUpdatingTabs = true;
    FTabBar->setCurrentIndex(active);
    FUpdatingTabs = false;
}

void TPageControl::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    PlacePages();
}

void TPageControl::PlacePages()
{
    const QRect area = contentsRect();
    FTabBar->FitTo({ area.width(), 0 });
    const int tabHeight = FTabBar->sizeHint().height();
    FTabBar->setGeometry(area.left(), area.top(), area.width(), tabHeight);
    for (TTabSheet* page : FPages) {
        if (page->Parent() != this)
            continue;
        page->SetAlignedBounds(area.left() + 2, area.top() + tabHeight + 2, area.width() - 4,
            area.height() - tabHeight - 4);
        page->SetVisible(page == FActivePage);
    }
}
