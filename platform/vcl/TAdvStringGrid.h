#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TTextLayoutTypes.h"
#include "platform/vcl/TWrapperControl.h"

#include <cstdint>
#include <functional>

class QTableWidget;
class QTableWidgetItem;
class TAdvGridTable;

// A text grid over a table widget: rows and columns of cells, the first
// FixedRows rows a header that does not scroll away. Rows and columns are
// counted with the header, as the callbacks name them.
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
    // A cell's background; clWindow where none was given.
    TColor Colors(int Col, int Row) const;
    void SetColors(int Col, int Row, TColor Value);
    // A number the owner keeps with a cell; 0 where none was given.
    std::intptr_t Objects(int Col, int Row) const;
    void SetObjects(int Col, int Row, std::intptr_t Value);
    // Empties a row's texts, colours and numbers.
    void ClearRow(int Row);

    // The current cell; set by the program it asks no one.
    int Col() const;
    int Row() const;
    void SelectCell(int Col, int Row);

    QTableWidget* Table() const;

    // The grid took a new size.
    TNotifyEvent OnResize;
    // How a cell's text stands in it; the default centres it.
    std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVerticalAlignment& VAlign)>
        OnGetAlignment;
    // The tool tip over a cell; it starts as the grid's own hint.
    std::function<void(TObject* Sender, int ARow, int ACol, QString& HintStr)> OnGridHint;
    // Asked before the user moves the current cell; a false Allow keeps it.
    std::function<void(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)> OnCellChanging;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    friend class TAdvGridTable;
    friend class TAdvGridDelegate;
    void Reshape();
    // The cell's item, made when Make is set; nullptr outside the grid.
    QTableWidgetItem* Item(int Col, int Row, bool Make) const;
    bool AllowCellChange(int NewCol, int NewRow);
    Qt::Alignment CellAlignment(int Col, int Row);
    QString CellHint(int Col, int Row);

    int FRowCount = 5;
    int FFixedRows = 1;
};
