#include "platform/vcl/TAdvStringGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

TAdvStringGrid::TAdvStringGrid(TComponent* AOwner) : TWrapperControl(AOwner, new QTableWidget)
{
    QTableWidget* table = Table();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setColumnCount(5);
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

QString TAdvStringGrid::Cells(int Col, int Row) const
{
    if (Row < 0 || Row >= FRowCount || Col < 0 || Col >= ColCount())
        return {};
    if (Row < FFixedRows) {
        const QTableWidgetItem* header = Table()->horizontalHeaderItem(Col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* item = Table()->item(Row - FFixedRows, Col);
    return item ? item->text() : QString();
}

void TAdvStringGrid::SetCells(int Col, int Row, const QString& Value)
{
    if (Row < 0 || Row >= FRowCount || Col < 0 || Col >= ColCount())
        return;
    QTableWidget* table = Table();
    if (Row < FFixedRows) {
        table->setHorizontalHeaderItem(Col, new QTableWidgetItem(Value));
        return;
    }
    QTableWidgetItem* item = table->item(Row - FFixedRows, Col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(Row - FFixedRows, Col, item);
    }
    item->setText(Value);
}

void TAdvStringGrid::Reshape()
{
    Table()->horizontalHeader()->setVisible(FFixedRows > 0);
    Table()->setRowCount(FRowCount - FFixedRows);
}
