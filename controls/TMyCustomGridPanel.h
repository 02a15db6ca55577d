#pragma once
#include "controls/TMyCustomPanel.h"
#include "platform/vcl/TCellCollection.h"
#include "platform/vcl/TControlCollection.h"

#include <memory>

namespace Vcl::Morvctrls {

// A panel that lays its child controls out in a grid of columns and rows,
// each sized absolutely, by percentage of what is left, or to its widest
// (tallest) control. A new child takes the next free cell; a full grid grows
// by a row or a column as ExpandStyle says.
class TMyCustomGridPanel : public TMyCustomPanel {
    Q_OBJECT
public:
    explicit TMyCustomGridPanel(TComponent* AOwner);
    ~TMyCustomGridPanel() override;

    TRowCollection* RowCollection() const { return FRowCollection.get(); }
    TColumnCollection* ColumnCollection() const { return FColumnCollection.get(); }
    TControlCollection* ControlCollection() const { return FControlCollection.get(); }
    TExpandStyle ExpandStyle() const { return FExpandStyle; }
    void SetExpandStyle(TExpandStyle Value) { FExpandStyle = Value; }

    void GetCellSizes(int Column, int Row, int& ColumnSize, int& RowSize) const;
    TRect GetCellRect(int Column, int Row) const;
    int GetCellCount() const { return FRowCollection->Count() * FColumnCollection->Count(); }
    int GetColumnSpanIndex(int Column, int Row) const { return Column + Row * FColumnCollection->Count(); }
    int GetRowSpanIndex(int Column, int Row) const { return Row + Column * FRowCollection->Count(); }
    int CellToCellIndex(int Column, int Row) const;
    void CellIndexToCell(int Index, int& Column, int& Row) const;
    bool IsColumnEmpty(int Column) const;
    bool IsRowEmpty(int Row) const;

    // Lays the children out again.
    void Realign();

protected:
    // The area children are laid out in: inside the bevels and the border.
    virtual void AdjustClientRect(TRect& Rect) const;
    virtual void AlignControls(TRect& Rect);
    void resizeEvent(QResizeEvent* Event) override;
    void childEvent(QChildEvent* Event) override;
    // A child that was given new bounds is laid out again.
    void AlignControl(TControl* AControl) override;

private:
    void RecalcCellDimensions(const TRect& Rect);
    void ArrangeControls(const TRect& Rect);
    void ArrangeControlInCell(TControl* Control, const TRect& Cell) const;
    void PlaceNewControl(TControl* Control);
    void RemoveEmptyAutoAddColumns();
    void RemoveEmptyAutoAddRows();
    void LayoutChanged(TObject* Sender);

    std::unique_ptr<TRowCollection> FRowCollection;
    std::unique_ptr<TColumnCollection> FColumnCollection;
    std::unique_ptr<TControlCollection> FControlCollection;
    TExpandStyle FExpandStyle = emAddRows;
    bool FRecalcCellSizes = true;
    bool FArranging = false;
};

} // namespace Vcl::Morvctrls
