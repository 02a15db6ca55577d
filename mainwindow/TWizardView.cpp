/*
 * Builds the controls around the wizard's pages and lays them out again at each step. The
 * constructor makes the side column, the button row and the page column; Show then takes the
 * navigator's state, puts the page windows in the page area, fills the list, divides the column
 * and fits the picture. The shown page and its number are kept between calls, so that FitColumn
 * can decide again about the hint after a change of size. Button clicks leave through the two
 * callbacks.
 */
#include "mainwindow/TWizardView.h"

#include "controls/TMyButton.h"
#include "mainwindow/TPagePicture.h"
#include "mainwindow/TWizardNavigator.h"
#include "pages/wizard/TCreatorPage.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TTextWidths.h"

#include <QFontMetrics>

#include <algorithm>
#include <iterator>
#include <vector>

using Vcl::Morvctrls::TMyButton;

namespace {

constexpr int ListWidth = 200;
constexpr int ButtonRowHeight = 40;
constexpr int TextIndent = 2;
constexpr int SmallestPicture = 24;
// Pages on which the detected values stand below the page. The calibration
// step leaves that room to its oscilloscope, which shows the engine's
// values as they come.
constexpr int DetectedPages[] = { 3, 4 };
// The column's shares: the page's, and the detected value's and the hint's
// where they show.
constexpr int PageShare = 100, ItemShare = 50;

// A panel without a parent yet: a grid places it in its cell first.
TPanel* MakePanel(TComponent* Owner, const char* Name)
{
    auto* panel = new TPanel(Owner);
    panel->SetName(QString::fromLatin1(Name));
    panel->SetCaption(QString());
    panel->SetBevelOuter(bvNone);
    return panel;
}

TCustomGridPanel* MakeGrid(TComponent* Owner, TWinControl* Parent, const char* Name, int Columns, int Rows)
{
    auto* grid = new TCustomGridPanel(Owner);
    grid->SetName(QString::fromLatin1(Name));
    grid->SetBevelOuter(bvNone);
    grid->SetParent(Parent);
    // Equal shares to begin with: the button row keeps its three thirds, while the page column's
    // rows get their real shares from ShareColumn.
    grid->SetPercentShares(std::vector<double>(Columns, 100.0 / Columns), std::vector<double>(Rows, 100.0 / Rows));
    return grid;
}

// Placed first: a child that comes into the grid unplaced takes the next
// free cell.
template <typename TChild>
TChild* InCell(TChild* Child, TCustomGridPanel* Grid, int Column, int Row)
{
    Grid->ControlCollection()->AddControl(Child, Column, Row);
    Child->SetParent(Grid);
    Child->SetAlign(alClient);
    return Child;
}

} // namespace

TWizardView::TWizardView(TComponent* Owner, TWinControl* Page) : FSide(MakePanel(Owner, "Panel262"))
{
    FSide->SetParent(Page);
    FSide->SetAlign(alLeft);
    FSide->SetBounds(0, 0, ListWidth, FSide->Height());
    FPicture = new TImage(Owner);
    FPicture->SetName(QStringLiteral("Image2"));
    FPicture->SetParent(FSide);
    FPicture->SetAlign(alBottom);
    FPicture->SetCenter(true);
    FPicture->SetVisible(false);
    FPageList = new TListBox(Owner);
    FPageList->SetName(QStringLiteral("ListBox2"));
    FPageList->SetParent(FSide);
    FPageList->SetAlign(alClient);
    // Rows differ in height and look, so MeasureItem gives each row's height and DrawItem paints
    // it.
    FPageList->SetStyle(lbOwnerDrawVariable);
    FPageList->OnMeasureItem = TMeasureItemEvent(this, &TWizardView::MeasureItem);
    FPageList->OnDrawItem = TDrawItemEvent(this, &TWizardView::DrawItem);
    FPageList->SetVisible(false);
    BuildButtons(Owner, Page);
    BuildColumn(Owner, Page);
}

void TWizardView::BuildButtons(TComponent* Owner, TWinControl* Page)
{
    TCustomGridPanel* row = MakeGrid(Owner, Page, "grdWizardButtons", 3, 1);
    row->SetAlign(alBottom);
    row->SetBounds(0, 0, row->Width(), ButtonRowHeight);
    FBack = InCell(new TMyButton(Owner), row, 0, 0);
    FBack->SetName(QStringLiteral("Button8"));
    FBack->SetCaption(QStringLiteral("<< Назад"));
    FStep = InCell(MakePanel(Owner, "Panel261"), row, 1, 0);
    FNext = InCell(new TMyButton(Owner), row, 2, 0);
    FNext->SetName(QStringLiteral("Button12"));
    for (TMyButton* button : { FBack, FNext })
        button->OnClick = TNotifyEvent(this, &TWizardView::ButtonClick);
}

void TWizardView::BuildColumn(TComponent* Owner, TWinControl* Page)
{
    FColumn = MakeGrid(Owner, Page, "GridPanel175", 1, 3);
    FColumn->SetAlign(alClient);
    FPageArea = InCell(MakePanel(Owner, "Panel264"), FColumn, 0, 0);
    FDetected = InCell(MakePanel(Owner, "Ctrl_06"), FColumn, 0, 1);
    FHint = InCell(MakePanel(Owner, "Panel263"), FColumn, 0, 2);
    FHintMemo = new TMemo(Owner);
    FHintMemo->SetName(QStringLiteral("Memo2"));
    FHintMemo->SetParent(FHint);
    FHintMemo->SetAlign(alClient);
    FHintMemo->SetReadOnly(true);
    FHintMemo->SetVisible(false);
}

void TWizardView::ShowSettingHint(TObject* Sender)
{
    // A sender that is no control leaves the memo as it was. The memo stands in the hint panel, so
    // its text is seen only where ShareColumn shows that panel too.
    if (const auto* editor = dynamic_cast<const TControl*>(Sender)) {
        FHintMemo->SetText(editor->Hint());
        FHintMemo->SetVisible(true);
    }
}

void TWizardView::HideSettingHint(TObject*)
{
    // The text stays in the memo, unlike in ClearSettingHint, which empties it as well.
    FHintMemo->SetVisible(false);
}

void TWizardView::ClearSettingHint()
{
    FHintMemo->SetText(QString());
    FHintMemo->SetVisible(false);
}

void TWizardView::SetPicture(std::vector<TCustomImageList*> Lists, int Index)
{
    FPictureLists = std::move(Lists);
    // The image's Tag holds the picture's index, which FitPicture reads back when it draws; lists
    // and index are therefore set before the call.
    FPicture->SetTag(Index);
    FitPicture();
}

void TWizardView::FitPicture()
{
    // The list's width comes first, because the picture's width is read from the side column after
    // it.
    FitListWidth();
    const int width = FSide->ClientRect().Width(), height = FSide->ClientRect().Height();
    int side = std::min(width, height / 3);
    if (FPageList->Visible()) {
        const int text = QFontMetrics(FPageList->Font()->ToQFont()).height();
        const int count = FPageList->Count();
        // The same heights as MeasureItem gives, the current row being the taller one. With a text
        // height of 16, ten rows and one of them current, this is 200 + 8 = 208. In a column 200
        // wide and 300 high the picture's side is then the least of 200, 100 and 92, so 92.
        const int items = count * text * 5 / 4 + (FPageList->ItemIndex() >= 0 ? text * 7 / 4 - text * 5 / 4 : 0);
        side = std::min(side, height - items);
    }
    // A long list can make the room negative; the side still does not fall below this least size.
    side = std::max(side, SmallestPicture);
    // Lowered to the largest picture size not above it.
    int fitted = 0;
    for (const TCustomImageList* list : FPictureLists)
        if (list->Height() <= side)
            fitted = std::max(fitted, list->Height());
    // No list was given, or each one's pictures are higher than the side allows.
    if (fitted == 0) {
        FPicture->SetVisible(false);
        return;
    }
    FPicture->SetBounds(0, height - fitted, width, fitted);
    TPagePicture::Draw(*FPicture, FPictureLists, static_cast<int>(FPicture->Tag()), fitted, FSide->Color());
}

void TWizardView::SetCaptions(const QString& Back, const QString& Next)
{
    FBack->SetCaption(Back);
    FNext->SetCaption(Next);
}

void TWizardView::ButtonClick(TObject* Sender)
{
    // Both buttons come here; a sender other than the Back button counts as Next. An unset
    // callback is passed over, since calling an empty std::function throws.
    const std::function<void()>& clicked = Sender == FBack ? BackClicked : NextClicked;
    if (clicked)
        clicked();
}

void TWizardView::Show(const TWizardNavigator& Navigator, bool Changed, bool Calibrating)
{
    const int page = Navigator.Page();
    const TWizardNavigator::TTable& table = Navigator.Table();
    for (std::size_t index = 0; index < table.size(); ++index) {
        auto* window = dynamic_cast<TControl*>(table[index].Window.data());
        if (!window)
            continue;
        // Repeated at each call, so a window entered in the table later also gets its place, font
        // and colour from the area.
        window->SetParent(FPageArea);
        window->SetAlign(alClient);
        window->SetParentFont(true);
        window->SetParentColor(true);
        if (Changed)
            window->SetVisible(false);
        // The navigator makes the target visible before it calls Shown. On a change the page has
        // just been hidden above, so it is shown afresh here, inside its area.
        window->SetVisible(static_cast<int>(index) == page);
        if (static_cast<int>(index) == page)
            FShownPage = window;
    }
    // Set before ShareColumn, whose choice of panels depends on this number.
    FShownIndex = page;
    // A page hidden while the area changed its size takes the area's size
    // when it shows.
    FPageArea->Realign();
    FillPageList(Navigator);
    ShareColumn();
    const bool between = page > TWizardNavigator::FirstPage && page < TWizardNavigator::FinalPage;
    FBack->SetVisible(page >= TWizardNavigator::FirstPage + 1);
    FNext->SetEnabled(page < TWizardNavigator::FinalPage && !Calibrating);
    // With page 3 disabled, page 5 reads "4 / 9".
    FStep->SetCaption(QStringLiteral("%1 / %2").arg(Navigator.Position()).arg(Navigator.EnabledCount()));
    FStep->SetVisible(between);
    if (Changed)
        HideSettingHint();
    // Last, since it measures the list's rows, selection and visibility, which FillPageList has
    // just set.
    FitPicture();
}

void TWizardView::FillPageList(const TWizardNavigator& Navigator)
{
    const int page = Navigator.Page();
    const TWizardNavigator::TTable& table = Navigator.Table();
    FPageList->Clear();
    // Stays -1, no row marked, on the start and final pages.
    int current = -1;
    for (int index = TWizardNavigator::FirstPage + 1; index < TWizardNavigator::FinalPage; ++index) {
        const TWizardNavigator::TEntry& entry = table[static_cast<std::size_t>(index)];
        const auto* window = dynamic_cast<const TControl*>(entry.Window.data());
        if (!window || !entry.Enabled)
            continue;
        // The count before adding is the new row's index. Rows are not page numbers: with page 2
        // disabled, page 3 stands in row 1.
        if (index == page)
            current = FPageList->Count();
        FPageList->AddItem(window->Caption());
    }
    FPageList->SetItemIndex(current);
    FPageList->SetVisible(page >= TWizardNavigator::FirstPage + 1);
}

void TWizardView::FitColumn()
{
    // Does nothing before the first Show, while the number is still -1, and divides the column
    // again only when the answer about the hint differs from what the panel shows.
    if (FShownIndex >= 0 && HintShown() != FHint->Visible())
        ShareColumn();
}

bool TWizardView::DetectedShown() const
{
    return std::find(std::begin(DetectedPages), std::end(DetectedPages), FShownIndex) != std::end(DetectedPages);
}

bool TWizardView::HintShown() const
{
    const int page = FShownIndex;
    // Leaves pages 3 to 8 and page 10 as the ones that may have a hint.
    if (page < 3 || page > TWizardNavigator::AdaptationPage || page == TWizardNavigator::CalibrationPage)
        return false;
    // The page's share beside the hint, and the detected value where it shows.
    const auto* shown = dynamic_cast<const TCreatorPage*>(FShownPage);
    const int shares = PageShare + ItemShare + (DetectedShown() ? ItemShare : 0);
    // In a column 500 high the page gets 500 * 100 / 150 = 333 beside the hint alone, but 250 with
    // the detected value as well. A page needing 300 thus keeps the hint on page 5 and loses it on
    // page 3. A window that is no TCreatorPage states no least height and keeps the hint.
    return !shown || FColumn->Height() * PageShare / shares >= shown->LeastHeight();
}

void TWizardView::ShareColumn()
{
    const bool detected = DetectedShown();
    const bool hint = HintShown();
    FDetected->SetVisible(detected);
    FHint->SetVisible(hint);
    // The visible items share the column's height.
    TCellCollection& rows = *FColumn->RowCollection();
    // The three shares change as one update, so that the grid is not laid out with old and new
    // shares mixed.
    rows.BeginUpdate();
    rows.Items(0)->SetValue(PageShare);
    rows.Items(1)->SetValue(detected ? ItemShare : 0);
    rows.Items(2)->SetValue(hint ? ItemShare : 0);
    rows.EndUpdate();
}

void TWizardView::FitListWidth()
{
    // Every page's name whole, bold as the current one is drawn: the column
    // widens when the window's font grows, up to a third of the page; the
    // start page, without the list, keeps the column as designed.
    TFont bold;
    // A copy, so that making it bold leaves the list's own font alone.
    bold.Assign(*FPageList->Font());
    bold.SetStyle(TFontStyles{ fsBold });
    int widest = 0;
    for (int index = 0; FPageList->Visible() && index < FPageList->Count(); ++index)
        widest = std::max(widest, TTextWidths::Of(bold.ToQFont(), FPageList->Items(index)));
    const int frame = FPageList->Width() - FPageList->ClientRect().Width();
    // The designed width wins over the third. With a widest name of 260 and a frame of 4 the names
    // need 270: a page 900 wide grants it, one 700 wide cuts it to 233, and one 500 wide would
    // allow 166, so the column stays at 200.
    const int width = std::max(ListWidth, std::min(widest + 2 * TextIndent + frame + 2, FSide->Parent()->Width() / 3));
    // Setting the bounds only on a real change spares the side column a needless new layout.
    if (width != FSide->Width())
        FSide->SetBounds(FSide->Left(), FSide->Top(), width, FSide->Height());
}

void TWizardView::MeasureItem(TWinControl*, int Index, int& Height)
{
    // In the font the item is drawn with.
    const int text = QFontMetrics(FPageList->Font()->ToQFont()).height();
    // A text height of 16 gives 28 for the current row and 20 for the others. FitPicture reckons
    // with the same fractions, so both must change together.
    Height = Index == FPageList->ItemIndex() ? text * 7 / 4 : text * 5 / 4;
}

void TWizardView::DrawItem(TWinControl*, int Index, const TRect& Rect, bool Selected)
{
    TCanvas& canvas = *FPageList->Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Selected ? ColorToRGB(clHighlight) : FPageList->Color());
    canvas.FillRect(Rect);
    // The row's background is already filled; a clear brush keeps the text from painting its own
    // over it.
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(ColorToRGB(Selected ? clWindow : clBtnShadow));
    canvas.Font()->SetStyle(Selected ? TFontStyles{ fsBold } : TFontStyles{});
    // The indent goes to the side where reading starts, and the text is aligned to that side.
    // FitListWidth allows for the indent twice.
    const bool rightToLeft = FPageList->layoutDirection() == Qt::RightToLeft;
    TRect text = Rect;
    if (rightToLeft)
        text.Right -= TextIndent;
    else
        text.Left += TextIndent;
    QString caption = FPageList->Items(Index);
    canvas.DrawText(caption, text, DT_SINGLELINE | DT_VCENTER | (rightToLeft ? DT_RIGHT | DT_RTLREADING : 0u));
}
