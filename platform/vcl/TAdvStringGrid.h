#pragma once
#include "platform/vcl/TWrapperControl.h"

class QTableWidget;

// A text grid over a table widget: rows and columns of cells, the first
// FixedRows rows a header that does not scroll away.
class TAdvStringGrid : public TWrapperControl {
    Q_OBJECT
public:
    explicit TAdvStringGrid(TComponent* AOwner);

    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // An empty row before Row (a row below the header); the rows from Row
    // on move down with their cells.
    void InsertRow(int Row);
    int ColCount() const;
    void SetColCount(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int ColWidths(int Col) const;
    void SetColWidths(int Col, int Value);
    // An empty text outside the grid.
    QString Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const QString& Value);
    QTableWidget* Table() const;

private:
    void Reshape();

    int FRowCount = 5;
    int FFixedRows = 1;
};
