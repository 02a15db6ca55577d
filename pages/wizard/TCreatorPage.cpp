/*
 * Supplies the parts wizard pages are assembled from: the form's basic set-up, a header,
 * percentage grids and the cells in them. SubGrid, Cell and ButtonCell place their controls
 * through Placed, and Detection and Slots are built on those. Grid also remembers the smallest row
 * share of the page's own grid, from which HeightForRows later derives the least height. Controls
 * created here are owned by the page, and TextTag turns text keys into Tags.
 */
#include "pages/wizard/TCreatorPage.h"

#include "controls/TMyPanel.h"
#include "foundation/LanguageKeys.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TControlCollection.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMargins.h"

#include <algorithm>
#include <cmath>

using Vcl::Morvctrls::TMyPanel;

namespace {

constexpr int CellMargin = 3;
constexpr TColor HeaderColour = 14781982;
constexpr int DetectedKey = 41100, AutoKey = 41000;

template <typename TChild>
TChild* Placed(TChild* Child, const char* Name, TCustomGridPanel* Grid, int Column, int Row, int Span)
{
    Child->SetName(QString::fromLatin1(Name));
    // The cell is claimed before the child gets its parent: a VCL grid panel gives a control that
    // arrives without an entry the next free cell.
    Grid->ControlCollection()->AddControl(Child, Column, Row)->SetColumnSpan(Span);
    Child->SetParent(Grid);
    Child->SetAlign(alClient);
    return Child;
}

} // namespace

TCreatorPage::TCreatorPage(TComponent* AOwner, const char* Name, int TitleKey, const QString& Title) : TForm(AOwner)
{
    SetName(QString::fromLatin1(Name));
    // The title key is packed whole and does not pass through TextTag, so a title key of 40900 is
    // not shortened to 409.
    if (TitleKey != 0)
        SetTag(LanguageKeys::PackTag(6, TitleKey, 6));
    SetCaption(Title);
    setWindowFlags(Qt::Widget);
    resize(DesignWidth, DesignHeight);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
}

int TCreatorPage::TextTag(int Key)
{
    // 41000 gives 410, while 40603 is packed. Key 0 gives Tag 0, which is what a button with a
    // fixed text gets.
    return Key % 100 == 0 ? Key / 100 : LanguageKeys::PackTag(6, Key, 6);
}

QByteArray TCreatorPage::SlotName(int Number)
{
    // 7 becomes "Ctrl_07" and 12 "Ctrl_12"; a longer number would keep all its digits.
    return QByteArrayLiteral("Ctrl_") + QByteArray::number(Number).rightJustified(2, '0');
}

TMyPanel* TCreatorPage::Header(int Key, const QString& Text)
{
    auto* header = new TMyPanel(this);
    header->SetName(QStringLiteral("Panel0"));
    header->SetParent(this);
    header->SetBounds(0, 0, DesignWidth, HeaderHeight);
    header->SetAlign(alTop);
    header->SetTag(TextTag(Key));
    header->SetCaption(Text);
    // Both must be off for the bar to keep its own colour instead of taking the page's.
    header->SetParentBackground(false);
    header->SetParentColor(false);
    header->SetColor(HeaderColour);
    header->Font()->SetColor(0xFFFFFF);
    header->Font()->SetStyle(TFontStyles{ fsBold });
    return header;
}

TCustomGridPanel* TCreatorPage::Grid(TWinControl* Parent, const char* Name, const std::vector<double>& Columns,
    const std::vector<double>& Rows)
{
    auto* grid = new TCustomGridPanel(this);
    grid->SetName(QString::fromLatin1(Name));
    grid->SetBevelOuter(bvNone);
    grid->SetParent(Parent);
    grid->SetPercentShares(Columns, Rows);
    grid->SetAlign(alClient);
    // Only a grid standing directly on the page counts; grids inside other controls leave the
    // share alone.
    if (Parent == this && !Rows.empty())
        FLeastRowShare = *std::min_element(Rows.begin(), Rows.end());
    return grid;
}

int TCreatorPage::LeastHeight() const
{
    return HeightForRows(EditorHeight);
}

int TCreatorPage::HeightForRows(int RowHeight) const
{
    // Also keeps the division below from dividing by zero.
    if (FLeastRowShare <= 0)
        return 0;
    // With a smallest share of 14 and rows 18 high, 1800 / 14 = 128.6 is rounded up to 129, plus
    // 32 for the header makes 161. The share is read as a percentage, so the page's rows must add
    // up to 100.
    return HeaderHeight + static_cast<int>(std::ceil(RowHeight * 100 / FLeastRowShare));
}

TCustomGridPanel* TCreatorPage::SubGrid(TCustomGridPanel* Outer, const char* Name, int Column, int Row,
    const std::vector<double>& Columns, const std::vector<double>& Rows, int Span)
{
    auto* grid = Placed(new TCustomGridPanel(this), Name, Outer, Column, Row, Span);
    grid->SetBevelOuter(bvNone);
    grid->SetPercentShares(Columns, Rows);
    return grid;
}

TMyPanel* TCreatorPage::Cell(TCustomGridPanel* Grid, const char* Name, int Column, int Row, int Key,
    const QString& Text, int Span)
{
    auto* panel = Placed(new TMyPanel(this), Name, Grid, Column, Row, Span);
    // Set even for Key 0, which serves fixed texts such as "-"; these get no Tag and no wrapping.
    panel->SetCaption(Text);
    if (Key != 0) {
        panel->SetTag(TextTag(Key));
        // The page's font grows with the window faster than the cell's
        // column: a long caption takes a second line.
        panel->SetWordWrap(true);
    }
    return panel;
}

void TCreatorPage::PlaceInCell(TControl* Control, TCustomGridPanel* Grid, int Column, int Row)
{
    Grid->ControlCollection()->AddControl(Control, Column, Row);
    Control->SetParent(Grid);
    // Without this the alignment would ignore the margins and fill the cell to its edges.
    Control->SetAlignWithMargins(true);
    Control->Margins()->SetMargins(CellMargin, CellMargin, CellMargin, CellMargin);
    Control->SetAlign(alClient);
}

TButton* TCreatorPage::ButtonCell(TCustomGridPanel* Grid, const char* Name, int Column, int Row, int Key,
    const QString& Text)
{
    auto* button = Placed(new TButton(this), Name, Grid, Column, Row, 1);
    button->SetTag(TextTag(Key));
    button->SetCaption(Text);
    return button;
}

TCreatorPage::TDetection TCreatorPage::Detection(TCustomGridPanel* Grid, int Row, const char* GroupName,
    const char* ValueName, const char* ButtonName)
{
    TCustomGridPanel* group
        = SubGrid(Grid, GroupName, 0, Row, { 35, 40, 25 }, { 100 }, Grid->ColumnCollection()->Count());
    group->SetParentBackground(false);
    // The label is named after its group, as in "GridPanel2Label", which keeps several detection
    // rows on a page apart. The temporary name lives until Cell returns, and Placed has made a
    // QString of it by then.
    TMyPanel* label = Cell(group, QByteArray(GroupName).append("Label").constData(), 0, 0, DetectedKey,
        QStringLiteral("Обнаружено:"));
    label->SetAlignment(taRightJustify);
    TMyPanel* value = Cell(group, ValueName, 1, 0, 0, QStringLiteral("-"));
    TButton* button = ButtonCell(group, ButtonName, 2, 0, AutoKey, QStringLiteral("Auto"));
    // Callers unpack this with std::tie, so the order is part of the contract.
    return { group, value, button };
}

void TCreatorPage::Slots(TCustomGridPanel* Grid, int First, int Last, int FirstRow)
{
    const int columns = Grid->ColumnCollection()->Count();
    // Rows count from FirstRow, not from the slot number: First 4, Last 6 and FirstRow 3 fill rows
    // 3, 4 and 5.
    for (int number = First; number <= Last; ++number)
        Cell(Grid, SlotName(number).constData(), 0, FirstRow + number - First, 0, QString(), columns);
}
