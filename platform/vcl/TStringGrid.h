#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TControlCanvas.h"
#include "platform/vcl/TGridRect.h"
#include "platform/vcl/TKeyEvent.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/TMouseEvent.h"
#include "platform/vcl/TPoint.h"
#include "platform/vcl/TRect.h"
#include "platform/vcl/TWinControl.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

// A grid of text cells that paints itself: fixed header columns and rows,
// one-pixel lines after every cell, and a block of selected cells that the
// arrow keys and the mouse move (Shift or dragging extends it). A sunken
// frame two pixels wide surrounds the cells as the grid's non-client area.
//
// The selection runs from the current cell (Col, Row) to the anchor, the
// corner that extending moves. Both stay within the non-fixed cells.
class TStringGrid : public TWinControl {
    Q_OBJECT
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    int ColCount() const { return colCount_; }
    void SetColCount(int Value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int Value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int Value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int Value);

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);

    // A cell outside the grid reads as empty; writing one raises
    // EInvalidGridOperation.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Value);

    int Col() const { return current_.X; }
    void SetCol(int Value);
    int Row() const { return current_.Y; }
    void SetRow(int Value);
    TGridRect Selection() const;
    // The anchor goes to (Left, Top), the current cell to (Right, Bottom).
    void SetSelection(const TGridRect& Value);

    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);

    TControlCanvas* Canvas() const { return canvas_.get(); }
    int ClientWidth() const;
    int ClientHeight() const;
    // The cell's area in client coordinates, without its lines; empty for a
    // cell outside the grid.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point, a cell's lines included; -1 outside.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // The painter of the whole control while the non-client area is being
    // painted; nullptr at any other time.
    QPainter* WindowDC() const { return windowDC_; }

protected:
    // WM_NCPAINT paints the frame, WM_PAINT the client area; both carry the
    // painter in WParam.
    void WndProc(TMessage& Message) override;
    // Lends the canvas the painter and paints the cells.
    virtual void PaintWindow(QPainter* DC);
    virtual void Paint();
    // Repaints after the selection changed from OldSel.
    virtual void SelectionMoved(const TGridRect& OldSel);
    // OnKeyDown first; then the grid moves its selection unless the key was
    // taken.
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    // The grid moves its selection, then OnMouseDown.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PaintFrame(QPainter& Painter);
    void DrawCell(int ACol, int ARow, const TRect& ARect);
    void DispatchMouseDown(QMouseEvent* event, bool DoubleClick);

    bool InGrid(int ACol, int ARow) const;
    bool IsSelectable(const TPoint& Cell) const;
    void CheckSelectable(const TPoint& Cell) const;
    void ChangeSelection(const TPoint& NewCurrent, const TPoint& NewAnchor);
    void MoveCurrent(const TPoint& Cell);
    void MoveAnchor(const TPoint& Cell);
    void ChangeSize(int NewColCount, int NewRowCount);
    void ClampSelection();
    int ColumnLeft(int ACol) const;
    int RowTop(int ARow) const;
    int VisibleRowCount() const;

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::vector<QString> cells_;
    TPoint current_{ 1, 1 };
    TPoint anchor_{ 1, 1 };
    TColor fixedColor_ = clBtnFace;
    std::unique_ptr<TControlCanvas> canvas_;
    QPainter* windowDC_ = nullptr;
    bool selecting_ = false;
};
