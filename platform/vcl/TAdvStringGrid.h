#pragma once
#include "platform/vcl/TClosure.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TTextLayoutTypes.h"
#include "platform/vcl/TWrapperControl.h"

#include <QLocale>

#include <cstdint>
#include <functional>
#include <vector>

class QDateTime;
class QTableWidget;
class QTableWidgetItem;
class TAdvGridTable;
class TAdvStringGrid;
class TCustomImageList;

// How a column compares its cells when the grid sorts.
enum TSortFormat { ssAutomatic, ssRaw, ssDate, ssDateTime };

// The display text of a cell, from the text it stores.
using TGetDisplTextEvent = TClosure<void(TObject* Sender, int Col, int Row, QString& Value)>;
// Raw comparison of two rows' cells of a column: below 0, 0 or above 0.
using TRawCompareCellEvent = TClosure<void(TObject* Sender, int Col, int Row1, int Row2, int& Result)>;
using TGetFormatEvent = TClosure<void(TObject* Sender, int Col, TSortFormat& Format)>;
using TClickCellEvent = TClosure<void(TObject* Sender, int Row, int Col)>;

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

    // A picture of the image list before a cell's text; -1 none.
    void SetImages(TCustomImageList* Images) { FImages = Images; }
    int CellIcon(int Col, int Row) const;
    void SetCellIcon(int Col, int Row, int Index);
    void RemoveAllIcons();

    // Whole rows are selected instead of single cells.
    void SetRowSelect(bool Value);
    // The current row set as the user would see it, asking no one; only a
    // data row is taken.
    void SetRow(int Value);

    // Sorts the data rows by a column. Cells whose display is empty go
    // last whichever the direction.
    void SortByColumn(int Col, bool Descending);
    // The locale whose short forms the date columns are written in; the
    // system's until set.
    void SetDateLocale(const QLocale& Locale) { FDateLocale = Locale; }

    // A check box in a data cell, beside its text; the program's changes
    // report nothing, the user's click or space bar reports to
    // OnCheckBoxChange once OnCanEditCell allowed it.
    void AddCheckBox(int Col, int Row, bool State);
    void RemoveCheckBox(int Col, int Row);
    bool HasCheckBox(int Col, int Row) const;
    bool GetCheckBoxState(int Col, int Row) const;
    void SetCheckBoxState(int Col, int Row, bool State);
    std::function<void(TObject* Sender, int ACol, int ARow, bool State)> OnCheckBoxChange;
    // Asked before the user changes a cell; a false CanEdit keeps it.
    std::function<void(TObject* Sender, int ARow, int ACol, bool& CanEdit)> OnCanEditCell;
    // The pointer's shape over a cell; it starts as the arrow.
    std::function<void(TObject* Sender, int ACol, int ARow, Qt::CursorShape& Cursor)> OnCellCursor;

    TGetDisplTextEvent OnGetDisplText;
    TRawCompareCellEvent OnRawCompare;
    TGetFormatEvent OnGetFormat;
    TClickCellEvent OnDblClickCell;
    // The grid took a new size.
    TNotifyEvent OnResize;
    // The grid took another font: widths measured in the old one may cut
    // its texts now.
    TNotifyEvent OnFontChanged;
    // How a cell's text stands in it; the default centres it.
    std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVerticalAlignment& VAlign)>
        OnGetAlignment;
    // The tool tip over a cell; it starts as the grid's own hint.
    std::function<void(TObject* Sender, int ARow, int ACol, QString& HintStr)> OnGridHint;
    // Asked before the user moves the current cell; a false Allow keeps it.
    std::function<void(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow)> OnCellChanging;

    void Dispatch(TMessage& Message) override;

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
    bool CanEditCell(int Col, int Row);
    void CellCursor(int Col, int Row);
    // A check box the user changed.
    void CheckBoxChanged(QTableWidgetItem* Item);
    void ShowCell(int Col, int Row);
    int Compare(int Col, TSortFormat Format, int Row1, int Row2) const;
    // A text of the date locale as a date or date-time; invalid when it is
    // none.
    QDateTime SortTime(const QString& Text, TSortFormat Format) const;

    TCustomImageList* FImages = nullptr;
    // Set while the program changes a check box.
    bool FSettingCheckBox = false;
    QLocale FDateLocale = QLocale::system();

    int FRowCount = 5;
    int FFixedRows = 1;
};
