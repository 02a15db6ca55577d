/*
 * Builds the controls of the three firmware lists and gives their grids one common behaviour. The
 * constructor makes the shared icons first and then calls List once per grid, which adds the
 * button strip, the event handlers and the column widths. The handlers serve all three grids and
 * learn from Sender which one is asking. A click on a heading sorts through the header's signal,
 * while SortNewestFirst sets the mark quietly and sorts by itself.
 */
#include "mainwindow/TFirmwarePage.h"

#include "pages/TGridColumns.h"

#include "mainwindow/FGui.h"
#include "mainwindow/TTextRun.h"
#include "pages/FormParts.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TRadioButton.h"
#include "platform/vcl/TTabSheet.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

using FormParts::Make;
using FormParts::Place;

namespace {

constexpr int ButtonWidth = 190;
constexpr int ButtonHeight = 25;
constexpr int Gap = 8;

// Size goes in as both width and height because the alignment decides which one counts: a panel at
// the top or bottom keeps its height and takes its width from the parent.
TPanel* Bare(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Size)
{
    auto* panel = FormParts::Bare(Owner, Parent, Name);
    panel->SetBounds(0, 0, Size, Size);
    panel->SetAlign(Align);
    return panel;
}

// The proportions are kept, so an image of 32 by 16 becomes 16 by 8 and does not fill the square.
QImage IconImage(const QImage& Image)
{
    return Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// Gui owns the controls made here. The image list has to exist before the first call of List,
// which hands it to the grid.
TFirmwarePage::TFirmwarePage(TFrmGui& Gui) : FGui(Gui)
{
    imglstIkonyFirmware = new TCustomImageList(&Gui);
    imglstIkonyFirmware->SetName(QStringLiteral("imglstIkonyFirmware"));
    imglstIkonyFirmware->SetSize(16, 16);
    imglstIkonyFirmware->Add(IconImage(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(16).toImage()));
    QImage program;
    if (const auto bytes = RcData::Load("MAINICON"))
        program.loadFromData(*bytes, "PNG");
    // An image is added even when the resource is missing or cannot be decoded, so index 1 exists
    // for the rows that refer to it.
    imglstIkonyFirmware->Add(program.isNull() ? QImage(16, 16, QImage::Format_ARGB32) : IconImage(program));

    // The controller's list under the page's information rows.
    TWinControl* body = Gui.memoInfoBoot->Parent();
    auto* controllerList = Bare(&Gui, body, "pnlFirmwareLista", alBottom, 270);
    pnlWariantFirmware = Bare(&Gui, controllerList, "pnlWariantFirmware", alTop, 28);
    // One after another, wide enough for their captions in both languages.
    int left = 12;
    // Each call moves left on by its width and the gap, so the calls have to run from left to
    // right: the buttons start at 12, 130, 288 and 416.
    const auto variant = [&](const char* Name, int Tag, const QString& Caption, int Width) {
        auto* button = Place<TRadioButton>(&Gui, pnlWariantFirmware, Name, Tag, Caption, left, 4, Width, 20);
        left += Width + Gap;
        return button;
    };
    rdbtnZwykle = variant("rdbtnZwykle", 305, QStringLiteral("Обычные"), 110);
    rdbtnMasterSlave = variant("rdbtnMasterSlave", 255, QStringLiteral("MASTER/SLAVE"), 150);
    rdbtnSumowanieWtryskow = variant("rdbtnSumowanieWtryskow", 0, QStringLiteral("8PB-4LPG"), 120);
    RadioButton1 = variant("RadioButton1", 321, QStringLiteral("Специальное применение"), 260);
    rdbtnZwykle->SetChecked(true);
    TTextRun::Keep({ rdbtnZwykle, rdbtnMasterSlave, rdbtnSumowanieWtryskow, RadioButton1 }, Gap);
    asgridFirmware = List(controllerList, "asgridFirmware", "Button2", "btnWgrajFirmware", "Button3", Button2,
        btnWgrajFirmware, Button3);

    auto* obdList = Bare(&Gui, Gui.tbsModulOBD, "pnlFirmwareModulObd", alBottom, 240);
    asgridFirmwareModulObd = List(obdList, "asgridFirmwareModulObd", "Button5", "btnWgrajFirmwareOBD", "Button4",
        Button5, btnWgrajFirmwareOBD, Button4);

    // Of the 330 pixels the memo takes 52, the progress bar 18 and the button strip 41, which
    // leaves about 219 for the grid.
    auto* switchList = Bare(&Gui, Gui.tbsCentralkaCyfrowa, "pnlFirmwareCentralka", alBottom, 330);
    Memo1 = Make<TMemo>(&Gui, switchList, "Memo1");
    Memo1->SetBounds(0, 0, 100, 52);
    Memo1->SetAlign(alTop);
    Memo1->SetReadOnly(true);
    pBarWymianaFirmwareCentralka = Make<TProgressBar>(&Gui, switchList, "pBarWymianaFirmwareCentralka");
    pBarWymianaFirmwareCentralka->SetBounds(0, 52, 100, 18);
    pBarWymianaFirmwareCentralka->SetAlign(alTop);
    AdvStringGrid1 = List(switchList, "AdvStringGrid1", "Button6", "btnWymianaFirmwareCentralka", "Button11", Button6,
        btnWymianaFirmwareCentralka, Button11);
}

// The three buttons come back through the reference parameters, straight into the page's members;
// the grid is the return value, so its member is set only after List has finished.
TAdvStringGrid* TFirmwarePage::List(TWinControl* Parent, const char* Grid, const char* Refresh, const char* Upload,
    const char* Choose, TButton*& RefreshButton, TButton*& UploadButton, TButton*& ChooseButton)
{
    auto* buttons = Bare(&FGui, Parent, "", alBottom, ButtonHeight + 2 * Gap);
    // The buttons start at 12, 210 and 408: each step is the width of 190 plus the gap of 8.
    RefreshButton = Place<TButton>(&FGui, buttons, Refresh, 930, QStringLiteral("Обновить список"), 12, Gap,
        ButtonWidth, ButtonHeight);
    UploadButton = Place<TButton>(&FGui, buttons, Upload, 931, QStringLiteral("Загрузить выбранный"),
        12 + ButtonWidth + Gap, Gap, ButtonWidth, ButtonHeight);
    ChooseButton = Place<TButton>(&FGui, buttons, Choose, 932, QStringLiteral("Выбрать файл..."),
        12 + 2 * (ButtonWidth + Gap), Gap, ButtonWidth, ButtonHeight);
    TTextRun::Keep({ RefreshButton, UploadButton, ChooseButton }, Gap);
    auto* grid = Make<TAdvStringGrid>(&FGui, Parent, Grid);
    grid->SetAlign(alClient);
    grid->SetColCount(4);
    // Row 0 is the heading, so two rows leave one data row in a list not yet filled.
    grid->SetRowCount(2);
    grid->SetRowSelect(true);
    grid->SetImages(imglstIkonyFirmware);
    grid->OnGetDisplText = TGetDisplTextEvent(this, &TFirmwarePage::AdvStringGrid1GetDisplText);
    grid->OnRawCompare = TRawCompareCellEvent(this, &TFirmwarePage::AdvStringGrid1RawCompare);
    grid->OnGetFormat = TGetFormatEvent(this, &TFirmwarePage::AdvStringGrid1GetFormat);
    // A new font changes the room the texts need just as a new size does, so both events lead to
    // the same fit.
    grid->OnResize = TNotifyEvent(this, &TFirmwarePage::asgridFirmwareResize);
    grid->OnFontChanged = TNotifyEvent(this, &TFirmwarePage::asgridFirmwareResize);
    FitColumns(*grid);
    // A click on a heading sorts by its column, a second one the other way.
    QHeaderView* header = grid->Table()->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The grid is also the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, grid,
        [grid](int Col, Qt::SortOrder Order) { grid->SortByColumn(Col, Order == Qt::DescendingOrder); });
    return grid;
}

// The icon in column 0 tells the kind of row: with 0 a path such as C:/fw/a.img shows as a.img,
// with a higher index the cell shows blank, and with a negative one the text stays as it is.
void TFirmwarePage::AdvStringGrid1GetDisplText(TObject* Sender, int Col, int Row, QString& Value)
{
    const auto* grid = static_cast<TAdvStringGrid*>(Sender);
    if (Col != 3 || Row < 1)
        return;
    const int icon = grid->CellIcon(0, Row);
    if (icon == 0)
        Value = QFileInfo(Value).fileName();
    else if (icon > 0)
        Value.clear();
}

// One empty text is enough to compare by icon. Index 0 comes first, then the higher index before
// the lower, so a row without an icon, at -1, comes last; equal icons count as equal.
void TFirmwarePage::AdvStringGrid1RawCompare(TObject* Sender, int Col, int Row1, int Row2, int& Result)
{
    const auto* grid = static_cast<TAdvStringGrid*>(Sender);
    const QString a = grid->Cells(Col, Row1);
    const QString b = grid->Cells(Col, Row2);
    if (!a.isEmpty() && !b.isEmpty()) {
        Result = QString::localeAwareCompare(a, b);
        return;
    }
    const int icon1 = grid->CellIcon(0, Row1);
    const int icon2 = grid->CellIcon(0, Row2);
    if (icon1 == icon2)
        Result = 0;
    else if (icon2 == 0)
        Result = 1;
    else if (icon1 == 0)
        Result = -1;
    else
        Result = icon1 < icon2 ? 1 : -1;
}

// Raw columns go to AdvStringGrid1RawCompare. Column 1 keeps the format it came with, and column 2
// is compared as a date alone in the switch panel's grid but with the time in the other two.
void TFirmwarePage::AdvStringGrid1GetFormat(TObject* Sender, int Col, TSortFormat& Format)
{
    if (Col == 0 || Col == 3)
        Format = ssRaw;
    else if (Col == 2)
        Format = Sender == AdvStringGrid1 ? ssDate : ssDateTime;
}

void TFirmwarePage::asgridFirmwareResize(TObject* Sender)
{
    FitColumns(*static_cast<TAdvStringGrid*>(Sender));
}

void TFirmwarePage::SortNewestFirst(TAdvStringGrid& Grid)
{
    QHeaderView* header = Grid.Table()->horizontalHeader();
    {
        // Unblocked, a changed mark would sort through the connection made in List, and an
        // unchanged one would not sort at all. The explicit call below sorts exactly once in both
        // cases, also after new rows came in under the same mark.
        const QSignalBlocker quiet(header);
        header->setSortIndicator(2, Qt::DescendingOrder);
    }
    Grid.SortByColumn(2, true);
}

// The last column takes what the first three leave: with these at 65, 190 and 145, a grid 1000
// pixels wide gives it 600.
void TFirmwarePage::FitColumns(TAdvStringGrid& Grid)
{
    static constexpr int widths[] = { 65, 190, 145 };
    for (int col = 0; col < 3; ++col)
        TGridColumns::AtLeastContents(Grid, col, widths[col]);
    Grid.Table()->horizontalHeader()->setStretchLastSection(true);
}
