#pragma once
#include "platform/vcl/TCellCollection.h"
#include "platform/vcl/TControlCollection.h"
#include "platform/vcl/TRect.h"

#include <memory>
#include <vector>

class QObject;
class TControl;
class TWinControl;

// The grid layout a grid panel lays its children out with: columns and rows
// sized absolutely, by percentage of what is left, or to their widest
// (tallest) control, and the controls placed in their cells. A new child
// takes the next free cell; a full grid grows by a row or a column as
// ExpandStyle says. The panel that holds it forwards its resizes, its new
// and lost children and its layout requests.
class TGridLayout {
public:
    explicit TGridLayout(TWinControl* AHost);
    virtual ~TGridLayout();
    TGridLayout(const TGridLayout&) = delete;
    TGridLayout& operator=(const TGridLayout&) = delete;

    TRowCollection* RowCollection() const { return FRowCollection.get(); }
    TColumnCollection* ColumnCollection() const { return FColumnCollection.get(); }
    TControlCollection* ControlCollection() const { return FControlCollection.get(); }
    TExpandStyle ExpandStyle() const { return FExpandStyle; }
    void SetExpandStyle(TExpandStyle Value) { FExpandStyle = Value; }
    // Replaces the columns and rows with percentage shares, each collection
    // in one change: a layout in between would rescale the shares.
    void SetPercentShares(const std::vector<double>& Columns, const std::vector<double>& Rows);

    void GetCellSizes(int Column, int Row, int& ColumnSize, int& RowSize) const;
    TRect GetCellRect(int Column, int Row) const;
    int GetCellCount() const { return FRowCollection->Count() * FColumnCollection->Count(); }
    int GetColumnSpanIndex(int Column, int Row) const { return Column + Row * FColumnCollection->Count(); }
    int GetRowSpanIndex(int Column, int Row) const { return Row + Column * FRowCollection->Count(); }
    int CellToCellIndex(int Column, int Row) const;
    void CellIndexToCell(int Index, int& Column, int& Row) const;
    bool IsColumnEmpty(int Column) const;
    bool IsRowEmpty(int Row) const;

protected:
    // Sizes the cells for Rect when they are stale and places the controls.
    void LayOut(const TRect& Rect);
    // The cells are sized again at the next layout.
    void CellSizesChanged() { FRecalcCellSizes = true; }
    bool Arranging() const { return FArranging; }
    // A child control came into the host or left it.
    void ChildInserted(QObject* Child);
    void ChildRemoved(const QObject* Child);
    // The size of the cell a control of the grid stands in, as the measure
    // of its anchors; false for a control outside the grid.
    bool ControlCellSize(const TControl* Control, const TRect& Area, TPoint& Size);

private:
    void RecalcCellDimensions(const TRect& Rect);
    void ArrangeControls(const TRect& Rect);
    void ArrangeControlInCell(TControl* Control, const TRect& Cell) const;
    void PlaceNewControl(TControl* Control);
    void RemoveEmptyAutoAddColumns();
    void RemoveEmptyAutoAddRows();
    void LayoutChanged(TObject* Sender);
    // The controls right of a deleted column, or below a deleted row, move
    // one cell back, so they keep their places among the others.
    void UpdateControlsColumn(int Column);
    void UpdateControlsRow(int Row);

    TWinControl* FHost;
    std::unique_ptr<TRowCollection> FRowCollection;
    std::unique_ptr<TColumnCollection> FColumnCollection;
    std::unique_ptr<TControlCollection> FControlCollection;
    TExpandStyle FExpandStyle = emAddRows;
    bool FRecalcCellSizes = true;
    bool FArranging = false;
};
