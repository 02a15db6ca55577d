#include "platform/vcl/TAdvStringGrid.h"

#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TAdvGridDelegate.h"
#include "platform/vcl/TAdvGridTable.h"

#include <QHeaderView>

#include <algorithm>

namespace {

constexpr int ObjectRole = Qt::UserRole;
constexpr int ColourRole = Qt::UserRole + 1;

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
    Reshape();
}

QTableWidget* TAdvStringGrid::Table() const
{
    return static_cast<QTableWidget*>(Inner());
}

void TAdvStringGrid::SetRowCount(int Value)
{
    FRowCount = std::max(Value, FFixedRows);
    Reshape();
}

void TAdvStringGrid::InsertRow(int Row)
{
    if (Row < FFixedRows || Row > FRowCount)
        return;
    ++FRowCount;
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
    FFixedRows = std::clamp(Value, 0, 1);
    FRowCount = std::max(FRowCount, FFixedRows);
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
        table->setItem(Row - FFixedRows, Col, item);
    }
    return item;
}

QString TAdvStringGrid::Cells(int Col, int Row) const
{
    const QTableWidgetItem* item = Item(Col, Row, false);
    return item ? item->text() : QString();
}

void TAdvStringGrid::SetCells(int Col, int Row, const QString& Value)
{
    if (QTableWidgetItem* item = Item(Col, Row, true))
        item->setText(Value);
}

TColor TAdvStringGrid::Colors(int Col, int Row) const
{
    const QTableWidgetItem* item = Item(Col, Row, false);
    const QVariant colour = item ? item->data(ColourRole) : QVariant();
    return colour.isValid() ? static_cast<TColor>(colour.toLongLong()) : clWindow;
}

void TAdvStringGrid::SetColors(int Col, int Row, TColor Value)
{
    if (QTableWidgetItem* item = Item(Col, Row, true)) {
        item->setData(ColourRole, static_cast<qlonglong>(Value));
        item->setBackground(QBrush(GraphicsColor::ToQColor(Value)));
    }
}

std::intptr_t TAdvStringGrid::Objects(int Col, int Row) const
{
    const QTableWidgetItem* item = Item(Col, Row, false);
    return item ? item->data(ObjectRole).value<qintptr>() : 0;
}

void TAdvStringGrid::SetObjects(int Col, int Row, std::intptr_t Value)
{
    if (QTableWidgetItem* item = Item(Col, Row, true))
        item->setData(ObjectRole, QVariant::fromValue<qintptr>(Value));
}

void TAdvStringGrid::ClearRow(int Row)
{
    for (int col = 0; col < ColCount(); ++col)
        if (QTableWidgetItem* item = Item(col, Row, false)) {
            item->setText(QString());
            item->setBackground(QBrush());
            item->setData(ColourRole, QVariant());
            item->setData(ObjectRole, QVariant());
        }
}

int TAdvStringGrid::Col() const
{
    return std::max(Table()->currentColumn(), 0);
}

int TAdvStringGrid::Row() const
{
    return std::max(Table()->currentRow(), 0) + FFixedRows;
}

void TAdvStringGrid::SelectCell(int Col, int Row)
{
    Table()->setCurrentCell(Row - FFixedRows, Col);
}

bool TAdvStringGrid::AllowCellChange(int NewCol, int NewRow)
{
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

void TAdvStringGrid::Reshape()
{
    Table()->horizontalHeader()->setVisible(FFixedRows > 0);
    Table()->setRowCount(FRowCount - FFixedRows);
}
