/*
 * Builds a page of three grids stacked one above another, each under a title bar that also carries
 * that grid's buttons. The constructor makes each section with its bar and grid, then puts the
 * buttons on the bars, then hooks alignment, hints and heading changes. A resize, a font change or
 * a renamed heading of one grid leads to FitColumns, which fits all three. RefreshErrorGrids
 * writes the two error grids from the controller's lists; the log grid's rows are not filled here.
 */
#include "mainwindow/TErrorsPage.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "pages/FormParts.h"
#include "pages/TErrorGridFiller.h"
#include "pages/TGridColumns.h"
#include "pages/TGridHeadings.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomPanel.h"

#include <QAbstractItemModel>
#include <QTableWidget>

using FormParts::Make;

namespace {

constexpr int TitleHeight = 22, ButtonWidth = 150, ButtonHeight = 20;
constexpr int NumberWidth = 40, GroupWidth = 150, CounterWidth = 70;

} // namespace

TErrorsPage::TErrorsPage(TFrmGui& Gui, TWinControl* Page) : FGui(Gui)
{
    auto* sections = Make<TCustomGridPanel>(&Gui, Page, "grdpnlBledy");
    sections->SetBevelOuter(bvNone);
    sections->SetAlign(alClient);
    // One column of full width and three rows: a page 1000 pixels high gives them 300, 300 and
    // 400.
    sections->SetPercentShares({ 100 }, { 30, 30, 40 });
    TPanel* current = Section(sections, "pnlBledyBiezace", 71, QStringLiteral("Ошибки и текущие сообщения"));
    advsgridBledyBiezace = Grid(current, "advsgridBledyBiezace", 3);
    TPanel* registered
        = Section(sections, "pnlBledyZarejestrowane", 72, QStringLiteral("Ошибки и зарегистрированные сообщения"));
    advsgridBledyZarejestrowane = Grid(registered, "advsgridBledyZarejestrowane", 4);
    TPanel* log = Section(sections, "pnlRejestrStanuPracy", 73, QStringLiteral("Регистр состояния работы"));
    advsgridRejestrStanuPracy = Grid(log, "advsgridRejestrStanuPracy", 3);

    // Child 0 is the title bar because Section makes it before Grid adds the grid. A control made
    // in the section ahead of the bar would break this cast and the two like it.
    TPanel* currentBar = static_cast<TPanel*>(current->Controls(0));
    btnKasujBledy = Button(currentBar, "btnKasujBledy", 486, QStringLiteral("Удалить ошибки"), 0);
    btnKasujBledy->OnClick = TNotifyEvent(&Gui, &TFrmGui::btnKasujBledyClick);
    TPanel* registeredBar = static_cast<TPanel*>(registered->Controls(0));
    btnRamkiZamrozone = Button(registeredBar, "btnRamkiZamrozone", 487, QStringLiteral("Стоп-кадры"), 0);
    btnRamkiZamrozone->SetEnabled(false);
    TPanel* logBar = static_cast<TPanel*>(log->Controls(0));
    btnKasujRejestrPracy = Button(logBar, "btnKasujRejestrPracy", 488, QStringLiteral("Очистить регистр"), 1);
    btRejestrStanuPracyNoweOkno = Button(logBar, "btRejestrStanuPracyNoweOkno", 489, QStringLiteral("В новом окне"), 0);

    for (TAdvStringGrid* grid : { advsgridBledyBiezace, advsgridBledyZarejestrowane }) {
        // Just the description cells are changed; the heading row and the other columns keep the
        // alignment they come with.
        grid->OnGetAlignment = [](TObject*, int Row, int Col, TAlignment& H, TVerticalAlignment&) {
            if (Row > 0 && Col == 2)
                H = taLeftJustify;
        };
        // The handler holds this page, so the page must live as long as its grids can ask for a
        // hint.
        grid->OnGridHint
            = [this](TObject* Sender, int Row, int Col, QString& Hint) { DescriptionHint(Sender, Row, Col, Hint); };
    }
    // A language pick renames the headings: the columns make room for them
    // before the page is painted again.
    for (TAdvStringGrid* grid : { advsgridBledyBiezace, advsgridBledyZarejestrowane, advsgridRejestrStanuPracy })
        QObject::connect(grid->Table()->model(), &QAbstractItemModel::headerDataChanged, grid,
            [this] { FitColumns(); });
    FitColumns();
}

TPanel* TErrorsPage::Section(TWinControl* Parent, const char* Name, int Tag, const QString& Title)
{
    auto* section = Make<TPanel>(&FGui, Parent, Name);
    section->SetBevelOuter(bvNone);
    section->SetAlign(alClient);
    // The bar's name comes from the section's: "pnlBledyBiezace" loses its first three letters and
    // becomes "pnlTytulBledyBiezace".
    const QByteArray title = "pnlTytul" + QByteArray(Name).mid(3);
    TPanel* header = FormParts::Header(&FGui, section, title.constData(), Tag, Title, TitleHeight);
    // Left of the buttons at the right end.
    header->SetAlignment(taLeftJustify);
    return section;
}

TAdvStringGrid* TErrorsPage::Grid(TPanel* Section, const char* Name, int Columns)
{
    auto* grid = Make<TAdvStringGrid>(&FGui, Section, Name);
    grid->SetAlign(alClient);
    grid->SetColCount(Columns);
    // The heading row and one empty row, until a fill sets the real count.
    grid->SetRowCount(2);
    grid->OnResize = TNotifyEvent(this, &TErrorsPage::GridResize);
    grid->OnFontChanged = TNotifyEvent(this, &TErrorsPage::GridResize);
    return grid;
}

TButton* TErrorsPage::Button(TPanel* Bar, const char* Name, int Tag, const QString& Caption, int Right)
{
    auto* button = Make<TButton>(&FGui, Bar, Name, Tag, Caption);
    // In the window's font, not the title's white.
    button->Font()->Assign(*FGui.Font());
    // Right counts places from the bar's right end. On a bar 800 wide, place 0 starts at 646 and
    // place 1 at 492, which leaves 4 pixels after each button.
    button->SetBounds(Bar->Width() - (Right + 1) * (ButtonWidth + 4), 1, ButtonWidth, ButtonHeight);
    // Anchored right, the buttons keep their distance from that end when the bar grows; the place
    // above is worked out from the bar's width at this moment.
    button->SetAnchors(TAnchors{ akTop, akRight });
    return button;
}

void TErrorsPage::RefreshErrorGrids()
{
    const TSterownik& model = *FGui.Controller();
    const TModulJezyka& language = *FGui.LanguageModule();
    TGridHeadings::Set(*advsgridBledyBiezace, language, { 9, 25, 11 });
    // The fourth heading belongs to the counter column, which the grid of current errors does not
    // have.
    TGridHeadings::Set(*advsgridBledyZarejestrowane, language, { 9, 25, 11, 88 });
    TErrorGridFiller::Fill(*advsgridBledyBiezace, model.ControllerErrors, language);
    TErrorGridFiller::Fill(*advsgridBledyZarejestrowane, model.CountedControllerErrors, language);
}

void TErrorsPage::FitColumns()
{
    // The fixed columns go first, since column 2 gets the width they leave. Fitting it earlier
    // would share out room that the number, group and counter columns still need.
    for (TAdvStringGrid* grid : { advsgridBledyBiezace, advsgridBledyZarejestrowane }) {
        TGridColumns::Fixed(*grid, 0, NumberWidth);
        TGridColumns::Fixed(*grid, 1, GroupWidth);
    }
    TGridColumns::Fixed(*advsgridBledyZarejestrowane, 3, CounterWidth);
    TGridColumns::FitRest(*advsgridBledyBiezace, 2);
    TGridColumns::FitRest(*advsgridBledyZarejestrowane, 2);
    TGridColumns::FitOperatingLog(*advsgridRejestrStanuPracy);
}

void TErrorsPage::GridResize(TObject*)
{
    FitColumns();
}

void TErrorsPage::DescriptionHint(TObject* Sender, int Row, int Col, QString& Hint)
{
    // Headings and other columns leave Hint as it came. The cast holds because this handler is set
    // on the two error grids alone.
    if (Row > 0 && Col == 2)
        Hint = static_cast<TAdvStringGrid*>(Sender)->Cells(Col, Row);
}
