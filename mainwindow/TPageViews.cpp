/*
 * Shows the program's pages either as ordinary tabs or, in tile view, one at a time on a full
 * panel reached from a menu of tiles. A page is shown full by moving it out of the page control
 * onto a panel, and RestorePagesToTabs moves it back; this runs before another page is shown, so
 * at most one is out. Clicks on tiles and arrows pass through ActivatePage, which respects
 * ChangesLocked, then ShowPage, which tells PageShown. The Fit methods choose icons and caption
 * sizes for the space at hand.
 */
#include "mainwindow/TPageViews.h"

#include "controls/TMyButton.h"
#include "mainwindow/TButtonFit.h"
#include "mainwindow/TPagePicture.h"
#include "mainwindow/TTileMenu.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTextWidths.h"
#include "platform/vcl/TWindowUpdateLock.h"

using Vcl::Morvctrls::TMyButton;

namespace {

constexpr int TitleBarHeight = 48;
// A caption keeps this much of the button's width clear, and its font shrinks
// no further than this height to fit.
constexpr int CaptionPadding = 8;
constexpr int SmallestCaptionHeight = 10;

// Measures with a copy of the button's font, so trying out heights does not alter the button.
bool CaptionFits(const TMyButton& Button, int Height, int Room)
{
    TFont font;
    font.Assign(*Button.Font());
    font.SetHeight(Height);
    return TTextWidths::Of(font.ToQFont(), Button.Caption()) <= Room;
}

// The largest height up to Height at which the caption fits Room pixels,
// SmallestCaptionHeight at the least.
int CaptionFontHeight(const TMyButton& Button, int Height, int Room)
{
    // Goes down one pixel at a time: from 14, a caption that first fits at 12 gives 12. A height
    // already at or below the smallest is returned unchanged.
    while (Height > SmallestCaptionHeight && !CaptionFits(Button, Height, Room))
        --Height;
    return Height;
}

TMyButton* TitleButton(TComponent* Owner, TCustomGridPanel* Grid, const char* Name, const QString& Caption, int Column)
{
    auto* button = new TMyButton(Owner);
    button->SetName(QString::fromLatin1(Name));
    button->SetCaption(Caption);
    // Placed first: a child that comes into the grid unplaced takes the next
    // free cell.
    Grid->ControlCollection()->AddControl(button, Column, 0);
    button->SetParent(Grid);
    button->SetAlign(alClient);
    return button;
}

} // namespace

TPageViews::TPageViews(TComponent* Owner, TPageControl* Pages, TPanel* MainPanel)
    : FPages(Pages)
    , FMainPanel(MainPanel)
    , FTabFull(new TPanel(Owner))
{
    FTabFull->SetName(QStringLiteral("pnlTabFull"));
    FTabFull->SetCaption(QString());
    FTabFull->SetBevelOuter(bvNone);
    FTabFull->SetParent(MainPanel);
    FTabFull->SetAlign(alClient);
    FTabFull->SetVisible(false);
    // The tile menu is built on FTabFull, so the panel must exist first.
    FTiles = std::make_unique<TTileMenu>(Owner, FTabFull);
    for (int index = 0; index < TTileMenu::ButtonCount; ++index)
        FTiles->Button(index)->OnClick = TNotifyEvent(this, &TPageViews::TileClick);
    BuildTitleBar(Owner);
}

// Defined here, where TTileMenu is a complete type, as destroying it through FTiles requires.
TPageViews::~TPageViews() = default;

void TPageViews::BuildTitleBar(TComponent* Owner)
{
    FTitleBar = new TCustomGridPanel(Owner);
    FTitleBar->SetName(QStringLiteral("grdTabFull"));
    FTitleBar->SetBevelOuter(bvNone);
    FTitleBar->SetParent(FTabFull);
    FTitleBar->SetBounds(0, 0, 400, TitleBarHeight);
    FTitleBar->SetAlign(alTop);
    FTitleBar->SetPercentShares({ 18, 46, 18, 18 }, { 100 });
    FPrevious = TitleButton(Owner, FTitleBar, "btMenuB01", QStringLiteral("<<"), 0);
    FTitle = new TPanel(Owner);
    FTitle->SetName(QStringLiteral("Panel134"));
    // Given its cell before its parent, for the same reason as the buttons in TitleButton.
    FTitleBar->ControlCollection()->AddControl(FTitle, 1, 0);
    FTitle->SetParent(FTitleBar);
    FTitle->SetAlign(alClient);
    FTitle->SetBevelOuter(bvNone);
    FPicture = new TImage(Owner);
    FPicture->SetName(QStringLiteral("Image1"));
    FPicture->SetParent(FTitle);
    FPicture->SetAlign(alLeft);
    FPicture->SetVisible(false);
    FBack = TitleButton(Owner, FTitleBar, "btMenuB02", QStringLiteral("Назад"), 2);
    FNext = TitleButton(Owner, FTitleBar, "btMenuB03", QStringLiteral(">>"), 3);
    // The arrows share the tiles' handler, which finds the page by the sender's tag.
    FPrevious->OnClick = TNotifyEvent(this, &TPageViews::TileClick);
    FNext->OnClick = TNotifyEvent(this, &TPageViews::TileClick);
    FBack->OnClick = TNotifyEvent(this, &TPageViews::BackClick);
    FTitleBar->SetVisible(false);
}

void TPageViews::SetTileView(bool On)
{
    FTileView = On;
    if (On) {
        // Puts any page shown full back on its tab, so tile view opens with the menu.
        BackToTileMenu();
        FPages->SetVisible(false);
        FTabFull->SetVisible(true);
        FTabFull->raise();
    } else {
        RestorePagesToTabs();
        FTabFull->SetVisible(false);
        FPages->SetVisible(true);
    }
}

bool TPageViews::ActivatePage(TTabSheet* Page)
{
    // With no callback set, changes are not locked.
    if (ChangesLocked && ChangesLocked())
        return false;
    return ShowPage(Page);
}

bool TPageViews::ActivatePageDespiteLock(TTabSheet* Page)
{
    return ShowPage(Page);
}

bool TPageViews::ShowPage(TTabSheet* Page)
{
    // Null is an expected argument: PageByTag returns it for a tag that no page has.
    if (!Page || !Page->TabVisible())
        return false;
    // Must be read before the pages are restored, since that moves a full-view page back and loses
    // the answer.
    const bool wasActive = IsPageActive(Page);
    RestorePagesToTabs();
    if (FTileView)
        ShowPageFullView(Page, false);
    else
        FPages->SetActivePage(Page);
    if (PageShown)
        PageShown(Page, wasActive);
    return true;
}

bool TPageViews::IsPageActive(const TTabSheet* Page) const
{
    // With the tabs on show the page control knows the active page; otherwise the active one is
    // the page that has been moved out of it.
    if (FPages->isVisibleTo(FMainPanel))
        return FPages->ActivePage() == Page;
    return Page->Parent() != FPages;
}

TTabSheet* TPageViews::PageByTag(long long Tag) const
{
    for (int index = 0; index < FPages->PageCount(); ++index)
        if (FPages->Pages(index)->Tag() == Tag)
            return FPages->Pages(index);
    return nullptr;
}

void TPageViews::TileClick(TObject* Sender)
{
    if (auto* button = dynamic_cast<TMyButton*>(Sender))
        ActivatePage(PageByTag(button->Tag()));
}

void TPageViews::BackClick(TObject*)
{
    BackToTileMenu();
}

void TPageViews::ShowPageFullView(TTabSheet* Page, bool InMainPanel)
{
    TPanel* panel = InMainPanel ? FMainPanel : FTabFull;
    // Clears the panels first, so two pages never share one. After ShowPage has done the same,
    // this call finds nothing to move.
    RestorePagesToTabs();
    FPages->SetVisible(false);
    if (panel->Parent())
        ShowPageOnPanel(Page, panel);
}

TTabSheet* TPageViews::Neighbour(const TTabSheet* Page, int Step) const
{
    // Pages with hidden tabs are skipped: from index 1 with page 2 hidden, a step of +1 gives page
    // 3. Past either end the result is null. Step must not be 0, or the loop could run without
    // end.
    for (int index = FPages->IndexOfPage(Page) + Step; index >= 0 && index < FPages->PageCount(); index += Step)
        if (FPages->Pages(index)->TabVisible())
            return FPages->Pages(index);
    return nullptr;
}

void TPageViews::ShowPageOnPanel(TTabSheet* Page, TPanel* Panel)
{
    {
        // The lock covers only this block, so painting is released before the picture is fitted
        // and the tiles are rebuilt.
        TWindowUpdateLock lock(Panel);
        TTileMenu::ShowPageOn(FPrevious, Neighbour(Page, -1));
        TTileMenu::ShowPageOn(FNext, Neighbour(Page, +1));
        Page->SetTabVisible(false);
        Page->SetParent(Panel);
        Page->SetAlign(alClient);
        Page->SetVisible(true);
        Page->raise();
        FTitle->SetTag(Page->Tag());
        FTitle->SetCaption(Page->Caption());
        // The tag carries the icon's index to FitPicture, which draws it again whenever the size
        // changes.
        FPicture->SetTag(Page->ImageIndex());
        FTiles->Grid()->SetVisible(false);
        // The title bar is a child of FTabFull, so it is of use only when the page is shown there.
        if (Panel == FTabFull) {
            FTitleBar->SetVisible(true);
            FTitleBar->raise();
        }
        Panel->Realign();
    }
    FitPicture();
    RefreshTileMenu();
}

void TPageViews::RestorePagesToTabs()
{
    bool restored = false;
    for (int index = 0; index < FPages->PageCount(); ++index) {
        TTabSheet* page = FPages->Pages(index);
        // A page moved to a panel is still listed by the page control; its parent alone tells that
        // it is out.
        if (page->Parent() != FTabFull && page->Parent() != FMainPanel)
            continue;
        page->SetAlign(alNone);
        page->SetParent(FPages);
        page->SetTabVisible(true);
        restored = true;
    }
    // Every page on its tab already: tabs and tiles stand as they are.
    if (!restored)
        return;
    FPages->UpdateTabs();
    RefreshTileMenu();
}

void TPageViews::BackToTileMenu()
{
    FTitleBar->SetVisible(false);
    FTiles->Grid()->SetVisible(true);
    FTiles->Grid()->raise();
    // Restoring comes last, and rebuilds the tiles only if a page was really out.
    RestorePagesToTabs();
}

void TPageViews::RefreshTileMenu()
{
    FTiles->Build(FPages);
    FTiles->Grid()->Realign();
}

void TPageViews::SetPageTabVisible(TTabSheet* Page, bool Visible)
{
    Page->SetTabVisible(Visible);
    // The tiles are built from the page control, so a changed tab must be followed by a rebuild.
    RefreshTileMenu();
}

int TPageViews::TabToPageIndex(const TPageControl* Pages, int Tab)
{
    if (Tab >= Pages->PageCount())
        return Tab;
    int visible = -1;
    // Counts visible tabs until the wanted one: with the second of three pages hidden, tab 1 is
    // page index 2. A tab that matches no visible page is returned as given.
    for (int index = 0; index < Pages->PageCount(); ++index)
        if (Pages->Pages(index)->TabVisible() && ++visible == Tab)
            return index;
    return Tab;
}

void TPageViews::ChangingTab(TObject*, bool& AllowChange)
{
    // Guards clicks on the tabs themselves, which do not pass through ActivatePage. AllowChange is
    // only ever turned off, so an earlier refusal stands.
    if (ChangesLocked && ChangesLocked())
        AllowChange = false;
}

std::vector<TCustomImageList*> TPageViews::ListsHolding(int Image) const
{
    // The order of FImageLists is kept, so an index chosen from the widths also picks the right
    // list here.
    std::vector<TCustomImageList*> holding;
    for (TCustomImageList* list : FImageLists)
        if (Image >= 0 && Image < list->Count())
            holding.push_back(list);
    return holding;
}

std::vector<int> TPageViews::WidthsOf(const std::vector<TCustomImageList*>& Lists)
{
    std::vector<int> widths;
    for (const TCustomImageList* list : Lists)
        widths.push_back(list->Width());
    return widths;
}

void TPageViews::FitButton(TMyButton* Button, bool OnTileGrid)
{
    const int image = Button->ImageIDs()->Index(0);
    const std::vector<TCustomImageList*> holding = ListsHolding(image);
    const std::vector<int> widths = WidthsOf(holding);
    const bool vertical
        = Button->ImageAlignment() == Vcl::Morvctrls::iaTop || Button->ImageAlignment() == Vcl::Morvctrls::iaBottom;
    const TButtonFit fit = TButtonFit::Of(Button->Width(), Button->Height(), false, vertical, OnTileGrid, widths);
    // An icon beside the caption takes its width from the caption's room: a
    // smaller one is taken while the caption would run under it, and none
    // where even the smallest would.
    int list = fit.List;
    // A button 200 wide with a 48-pixel icon beside the caption leaves 200 - 8 - 48 = 144; with
    // the icon above or below, or with none, it leaves 192.
    const auto room = [&](int List) {
        const int beside = List >= 0 && !vertical ? holding[static_cast<std::size_t>(List)]->Width() : 0;
        return Button->Width() - CaptionPadding - beside;
    };
    // Tested at the smallest caption height, so an icon is given up only when shrinking the font
    // cannot make room. The index may end at -1, which means no icon.
    while (list >= 0 && !vertical && !CaptionFits(*Button, SmallestCaptionHeight, room(list)))
        --list;
    TCustomImageList* chosen = list >= 0 ? holding[static_cast<std::size_t>(list)] : nullptr;
    // Set only when it differs, including to null, which takes the icon off.
    if (Button->Images() != chosen)
        Button->SetImages(chosen);
    // The caption keeps clear of the icon only when the button knows its size.
    if (chosen)
        Button->SetImageSize(chosen->Width(), chosen->Height());
    if (OnTileGrid)
        Button->ImageMargins()->SetTop(fit.TopMargin);
    // Uses the room left by the icon finally chosen, so this must follow the loop above.
    Button->Font()->SetHeight(CaptionFontHeight(*Button, fit.FontHeight, room(list)));
}

void TPageViews::FitButtons()
{
    // Hidden tiles are skipped; they need another FitButtons once they are shown.
    for (int index = 0; index < TTileMenu::ButtonCount; ++index)
        if (FTiles->Button(index)->isVisible())
            FitButton(FTiles->Button(index), true);
    for (TMyButton* button : { FPrevious, FBack, FNext })
        FitButton(button, false);
    FitPicture();
}

void TPageViews::FitPicture()
{
    // The picture is as wide as the title is high. The title lets its
    // parents' background show: the picture takes the colour of the first
    // one that paints its own.
    const int side = FTitle->ClientRect().Height();
    const TWinControl* shown = FTitle;
    // Stops at the first window that paints its own background, or at the topmost one if none
    // does.
    while (shown->ParentBackground() && shown->Parent())
        shown = shown->Parent();
    // When no icon fits, Draw has hidden the picture and its bounds are left as they were.
    if (TPagePicture::Draw(*FPicture, FImageLists, static_cast<int>(FPicture->Tag()), side, shown->Color()))
        FPicture->SetBounds(FPicture->Left(), FPicture->Top(), side, side);
}
