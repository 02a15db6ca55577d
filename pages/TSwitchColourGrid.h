#pragma once
// The advanced page's grid of the RGB switch panel's colours: the button row
// (petrol and gas) and the rows of the levels "4" down to the reserve with
// their four LEDs, selected like the cells of a spreadsheet with the mouse
// and the keys. The grid shows a settings block and holds the selection; the
// settings dialog colours what it selects.
#include "controller/TUstawieniaCentralki.h"
#include "platform/vcl/TKeyedControl.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TRect.h"

#include <QStringList>

#include <cstdint>
#include <functional>

class TSwitchColourGrid : public TKeyedControl {
    Q_OBJECT
public:
    explicit TSwitchColourGrid(TComponent* AOwner);

    // Row headers from the button row down, then the captions of the petrol
    // and the gas cell.
    void SetTexts(const QStringList& Headers, const QString& Petrol, const QString& Gas);
    void ShowBlock(const TUstawieniaCentralki& Block);
    std::uint32_t Mask() const { return FMask; }
    void SetMask(std::uint32_t Mask);
    // The row of the level the small preview shows (0 the button row), in
    // the button-highlight colour; -1 for none.
    void SetMarkedRow(int Row);
    int MarkedRow() const { return FMarkedRow; }
    int CursorColumn() const { return FCursorColumn; }
    int CursorRow() const { return FCursorRow; }
    TRect CellRect(int Column, int Row) const;
    // The colour cell under a point; false on a header or beside the cells.
    bool ColourCellAt(int X, int Y, int& Column, int& Row) const;
    // Whether clicks and Ctrl add to the selection instead of replacing it.
    std::function<bool()> Combining;

    // Moves the cursor to a cell (Click) or by a step, toggling the cell
    // (Toggle) or setting the selection from the anchor (Shift).
    void MoveSelection(int Column, int Row, bool Click, bool Toggle, TShiftState Shift);
    void SelectRow(int Row, TShiftState Shift);

    std::function<void()> OnSelectionChanged;
    // The cursor went onto a row's header: its level is shown.
    std::function<void(int Row)> OnRowShown;
    // A colour for a cell is to be chosen.
    std::function<void(int Column, int Row)> OnChooseColour;
    // Ctrl+Tab: the next (+1) or previous (-1) page.
    std::function<void(int Step)> OnPageStep;

    // Escape clears a selection: the grid wants it while there is one.
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void leaveEvent(QEvent* Event) override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    bool CellAt(int X, int Y, int& Column, int& Row) const;
    bool InTick(int Column, int Row, int X, int Y) const;
    // The selection tick in a cell's lower right corner, ticked or empty.
    void PaintTick(const TRect& Cell, bool Ticked);
    void SetHot(int Column, int Row);
    bool IsCombining(TShiftState Shift) const;
    void Changed();

    QStringList FHeaders;
    QString FPetrol, FGas;
    TUstawieniaCentralki FBlock{};
    std::uint32_t FMask = 0;
    int FCursorColumn = -1, FCursorRow = -1;
    int FMarkedRow = -1;
    // The cell under the mouse.
    int FHotColumn = -1, FHotRow = -1;
    int FAnchorColumn = -1, FAnchorRow = -1;
    int FPressedColumn = -1, FPressedRow = -1;
};
