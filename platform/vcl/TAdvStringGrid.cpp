/*
 * Keeps a grid's texts, icons, colours and numbers in the items of a QTableWidget, under data
 * roles of their own, and derives what a cell shows from them. Callers count rows with the header,
 * the table counts them without it, so FFixedRows is subtracted on the way in and added on the way
 * out. Item turns a grid position into the table's item for the cell accessors. A change of stored
 * text or icon ends in ShowCell, which lets OnGetDisplText alter the shown text. Sorting moves
 * whole items, so what a cell stores travels with its row.
 */
#include "platform/vcl/TAdvStringGrid.h"

#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TAdvGridDelegate.h"
#include "platform/vcl/TAdvGridTable.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TMessage.h"

#include <QDateTime>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QPixmap>

#include <algorithm>
#include <numeric>

namespace {

// What a cell keeps besides what it shows.
constexpr int StoredText = Qt::UserRole;
// The check box code keeps its known state in the same items under Qt::UserRole + 8, so a new role
// must stay clear of that number too.
constexpr int IconIndex = Qt::UserRole + 1;
constexpr int ObjectValue = Qt::UserRole + 2;
constexpr int ColourValue = Qt::UserRole + 3;

} // namespace

TAdvStringGrid::TAdvStringGrid(TComponent* AOwner) : TWrapperControl(AOwner, new TAdvGridTable(*this))
{
    QTableWidget* table = Table();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->setColumnCount(5);
    table->setItemDelegate(new TAdvGridDelegate(*this));
    resize(320, 120);
    // With the defaults of 5 rows and 1 fixed row the table gets 4 rows and a visible header.
    Reshape();
    // The signal comes for a changed text, icon or colour as well as for a click; CheckBoxChanged
    // sorts out which one was a click.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) { CheckBoxChanged(Item); });
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int Row, int Col) {
        if (OnDblClickCell)
            OnDblClickCell(this, Row + FFixedRows, Col);
    });
}

QTableWidget* TAdvStringGrid::Table() const
{
    // The cast holds because the constructor hands a TAdvGridTable to the base class as the inner
    // widget.
    return static_cast<QTableWidget*>(Inner());
}

void TAdvStringGrid::SetRowCount(int Value)
{
    // Keeping the count at or above the header keeps Reshape's difference from going negative:
    // SetRowCount(0) with one fixed row leaves a count of 1 and an empty table.
    FRowCount = std::max(Value, FFixedRows);
    Reshape();
}

void TAdvStringGrid::InsertRow(int Row)
{
    // Row may equal FRowCount, which appends a row at the end.
    if (Row < FFixedRows || Row > FRowCount)
        return;
    ++FRowCount;
    // Reshape would only add the row at the bottom; insertRow moves the items below it down.
    Table()->insertRow(Row - FFixedRows);
}

int TAdvStringGrid::ColCount() const
{
    return Table()->columnCount();
}

void TAdvStringGrid::SetColCount(int Value)
{
    Table()->setColumnCount(std::max(Value, 1));
}

void TAdvStringGrid::SetFixedRows(int Value)
{
    // The table has a single horizontal header, so one fixed row is the most it can show.
    FFixedRows = std::clamp(Value, 0, 1);
    FRowCount = std::max(FRowCount, FFixedRows);
    // Items stay in their table rows while the grid's numbering shifts: without the header, what
    // was row 1 becomes row 0.
    Reshape();
}

int TAdvStringGrid::ColWidths(int Col) const
{
    return Table()->columnWidth(Col);
}

void TAdvStringGrid::SetColWidths(int Col, int Value)
{
    Table()->setColumnWidth(Col, Value);
}

QTableWidgetItem* TAdvStringGrid::Item(int Col, int Row, bool Make) const
{
    if (Row < 0 || Row >= FRowCount || Col < 0 || Col >= ColCount())
        return nullptr;
    QTableWidget* table = Table();
    // Header cells live in the table's header items, outside its rows, so they need a lookup of
    // their own.
    if (Row < FFixedRows) {
        QTableWidgetItem* header = table->horizontalHeaderItem(Col);
        if (!header && Make) {
            header = new QTableWidgetItem;
            table->setHorizontalHeaderItem(Col, header);
        }
        return header;
    }
    QTableWidgetItem* item = table->item(Row - FFixedRows, Col);
    if (!item && Make) {
        item = new QTableWidgetItem;
        // The table owns the item from here on; callers only borrow the pointer.
        table->setItem(Row - FFixedRows, Col, item);
    }
    return item;
}

QString TAdvStringGrid::Cells(int Col, int Row) const
{
    const QTableWidgetItem* item = Item(Col, Row, false);
    return item ? item->data(StoredText).toString() : QString();
}

void TAdvStringGrid::SetCells(int Col, int Row, const QString& Value)
{
    if (QTableWidgetItem* item = Item(Col, Row, true)) {
        item->setData(StoredText, Value);
        ShowCell(Col, Row);
    }
}

void TAdvStringGrid::ShowCell(int Col, int Row)
{
    // The item must exist already: SetCells and SetCellIcon make it first, and ClearRow calls only
    // for items it found.
    QTableWidgetItem* item = Item(Col, Row, false);
    QString text = item->data(StoredText).toString();
    // The handler changes a copy. The stored text stays as given, and Cells and the sort keep
    // working on that.
    if (OnGetDisplText)
        OnGetDisplText(this, Col, Row, text);
    item->setText(text);
    const int icon = CellIcon(Col, Row);
    // Without a list, or with an index outside it, an empty icon is set, which also removes a
    // picture shown before.
    item->setIcon(
        FImages && icon >= 0 && icon < FImages->Count() ? QIcon(QPixmap::fromImage(FImages->Image(icon))) : QIcon());
}

int TAdvStringGrid::CellIcon(int Col, int Row) const
{
    const QTableWidgetItem* item = Row >= FFixedRows ? Item(Col, Row, false) : nullptr;
    const QVariant icon = item ? item->data(IconIndex) : QVariant();
    // An unset role would convert to 0, the index of the first picture, so validity is tested
    // first.
    return icon.isValid() ? icon.toInt() : -1;
}

void TAdvStringGrid::SetCellIcon(int Col, int Row, int Index)
{
    if (Row < FFixedRows)
        return;
    if (QTableWidgetItem* item = Item(Col, Row, true)) {
        item->setData(IconIndex, Index);
        ShowCell(Col, Row);
    }
}

void TAdvStringGrid::RemoveAllIcons()
{
    // Cells without an icon are passed over, since SetCellIcon would make an item for each of
    // them.
    for (int row = FFixedRows; row < FRowCount; ++row)
        for (int col = 0; col < ColCount(); ++col)
            if (CellIcon(col, row) != -1)
                SetCellIcon(col, row, -1);
}

TColor TAdvStringGrid::Colors(int Col, int Row) const
{
    const QTableWidgetItem* item = Item(Col, Row, false);
    const QVariant colour = item ? item->data(ColourValue) : QVariant();
    // An unset role would read as 0, which is a colour itself, hence the test for validity.
    return colour.isValid() ? static_cast<TColor>(colour.toLongLong()) : clWindow;
}

void TAdvStringGrid::SetColors(int Col, int Row, TColor Value)
{
    if (QTableWidgetItem* item = Item(Col, Row, true)) {
        // The given TColor is kept beside the brush, so Colors returns exactly that value rather
        // than one converted back from the brush.
        item->setData(ColourValue, static_cast<qlonglong>(Value));
        item->setBackground(QBrush(GraphicsColor::ToQColor(Value)));
    }
}

std::intptr_t TAdvStringGrid::Objects(int Col, int Row) const
{
    const QTableWidgetItem* item = Item(Col, Row, false);
    return item ? item->data(ObjectValue).value<qintptr>() : 0;
}

void TAdvStringGrid::SetObjects(int Col, int Row, std::intptr_t Value)
{
    if (QTableWidgetItem* item = Item(Col, Row, true))
        item->setData(ObjectValue, QVariant::fromValue<qintptr>(Value));
}

void TAdvStringGrid::ClearRow(int Row)
{
    for (int col = 0; col < ColCount(); ++col)
        if (QTableWidgetItem* item = Item(col, Row, false)) {
            item->setData(StoredText, QString());
            item->setData(IconIndex, QVariant());
            item->setBackground(QBrush());
            item->setData(ColourValue, QVariant());
            item->setData(ObjectValue, QVariant());
            // Runs after the stored text and icon are gone, so the cell is redrawn from empty
            // values; OnGetDisplText may still supply a text.
            ShowCell(col, Row);
        }
}

int TAdvStringGrid::Col() const
{
    return std::max(Table()->currentColumn(), 0);
}

int TAdvStringGrid::Row() const
{
    // The table reports -1 when it has no current cell; that becomes the first data row, row 1
    // with one fixed row.
    return std::max(Table()->currentRow(), 0) + FFixedRows;
}

void TAdvStringGrid::SelectCell(int Col, int Row)
{
    Table()->setCurrentCell(Row - FFixedRows, Col);
}

void TAdvStringGrid::SetRowSelect(bool Value)
{
    Table()->setSelectionBehavior(Value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TAdvStringGrid::SetRow(int Value)
{
    if (Value >= FFixedRows && Value < FRowCount)
        SelectCell(Col(), Value);
}

QDateTime TAdvStringGrid::SortTime(const QString& Text, TSortFormat Format) const
{
    // A date alone is taken as midnight, so both date formats compare as QDateTime.
    if (Format == ssDate)
        return QDateTime(FDateLocale.toDate(Text, QLocale::ShortFormat), QTime(0, 0));
    return FDateLocale.toDateTime(Text, QLocale::ShortFormat);
}

int TAdvStringGrid::Compare(int Col, TSortFormat Format, int Row1, int Row2) const
{
    const QString a = Cells(Col, Row1);
    const QString b = Cells(Col, Row2);
    int result = 0;
    switch (Format) {
    // The handler alone decides. Without one the result stays 0, and the stable sort leaves the
    // rows in their order.
    case ssRaw:
        if (OnRawCompare)
            OnRawCompare(const_cast<TAdvStringGrid*>(this), Col, Row1, Row2, result);
        return result;
    case ssDate:
    case ssDateTime: {
        const QDateTime x = SortTime(a, Format);
        const QDateTime y = SortTime(b, Format);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case ssAutomatic:
        break;
    }
    bool numberA = false;
    bool numberB = false;
    const double x = a.toDouble(&numberA);
    const double y = b.toDouble(&numberB);
    if (numberA && numberB)
        return x < y ? -1 : (y < x ? 1 : 0);
    return QString::localeAwareCompare(a, b);
}

void TAdvStringGrid::SortByColumn(int Col, bool Descending)
{
    QTableWidget* table = Table();
    const int count = FRowCount - FFixedRows;
    TSortFormat format = ssAutomatic;
    if (OnGetFormat)
        OnGetFormat(this, Col, format);
    std::vector<int> order(static_cast<size_t>(count));
    // The list holds grid rows counted with the header, 1 to 4 with the defaults, because Cells
    // and the raw handler expect them so.
    std::iota(order.begin(), order.end(), FFixedRows);
    // A stable sort keeps rows that compare equal in their present order.
    std::stable_sort(order.begin(), order.end(), [&](int Row1, int Row2) {
        const bool blank1 = Cells(Col, Row1).isEmpty();
        const bool blank2 = Cells(Col, Row2).isEmpty();
        // Decided before the direction is looked at, so blanks stay last in a descending sort too.
        // Blank means an empty stored text; for ssRaw the handler places blanks itself.
        if (blank1 != blank2 && format != ssRaw)
            return blank2;
        const int result = Compare(Col, format, Row1, Row2);
        // Descending turns the test around instead of negating it, so equal rows are still "not
        // less" both ways, as the sort requires.
        return Descending ? result > 0 : result < 0;
    });
    // All items are taken out before one is put back, because setItem deletes an item already in
    // its place. In between, these vectors hold the only pointers to them; a cell without an item
    // is a null entry.
    std::vector<std::vector<QTableWidgetItem*>> rows;
    for (const int row : order) {
        std::vector<QTableWidgetItem*> items;
        for (int col = 0; col < ColCount(); ++col)
            items.push_back(table->takeItem(row - FFixedRows, col));
        rows.push_back(std::move(items));
    }
    for (int row = 0; row < count; ++row)
        for (int col = 0; col < ColCount(); ++col)
            table->setItem(row, col, rows[static_cast<size_t>(row)][static_cast<size_t>(col)]);
}

bool TAdvStringGrid::AllowCellChange(int NewCol, int NewRow)
{
    // Must be asked before the table moves, since Row() and Col() supply the old position. Without
    // a handler the move is allowed.
    bool allow = true;
    if (OnCellChanging)
        OnCellChanging(this, Row(), Col(), NewRow, NewCol, allow);
    return allow;
}

Qt::Alignment TAdvStringGrid::CellAlignment(int Col, int Row)
{
    TAlignment horizontal = taCenter;
    TVerticalAlignment vertical = taVerticalCenter;
    if (OnGetAlignment)
        OnGetAlignment(this, Row, Col, horizontal, vertical);
    const Qt::Alignment h = horizontal == taLeftJustify ? Qt::AlignLeft
        : horizontal == taRightJustify                  ? Qt::AlignRight
                                                        : Qt::AlignHCenter;
    const Qt::Alignment v = vertical == taAlignTop ? Qt::AlignTop
        : vertical == taAlignBottom                ? Qt::AlignBottom
                                                   : Qt::AlignVCenter;
    return h | v;
}

QString TAdvStringGrid::CellHint(int Col, int Row)
{
    QString hint = Hint();
    if (OnGridHint)
        OnGridHint(this, Row, Col, hint);
    return hint;
}

void TAdvStringGrid::resizeEvent(QResizeEvent* Event)
{
    TWrapperControl::resizeEvent(Event);
    if (OnResize)
        OnResize(this);
}

void TAdvStringGrid::Dispatch(TMessage& Message)
{
    // The base class handles the message first, so OnFontChanged runs after its work is done.
    TWrapperControl::Dispatch(Message);
    if (Message.Msg == CM_FONTCHANGED && OnFontChanged)
        OnFontChanged(this);
}

void TAdvStringGrid::Reshape()
{
    Table()->horizontalHeader()->setVisible(FFixedRows > 0);
    // Relies on FRowCount being at least FFixedRows, which the setters ensure beforehand. A
    // smaller count deletes the items of the rows cut off.
    Table()->setRowCount(FRowCount - FFixedRows);
}
