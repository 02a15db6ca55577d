#pragma once
// The settings dialog's colour palette: 16 colours of the user's own, then
// "switch off" (black, never recoloured) and white, three to a row, with a
// cursor moved by the mouse and the arrow keys.
#include "platform/vcl/TKeyedControl.h"
#include "platform/vcl/TRect.h"

#include <array>
#include <cstdint>
#include <functional>

class TSwitchPaletteGrid : public TKeyedControl {
    Q_OBJECT
public:
    static constexpr int Columns = 3, Rows = 6, Custom = 16, Off = 16;
    explicit TSwitchPaletteGrid(TComponent* AOwner);

    // 0x00BBGGRR; the first 16 are the user's.
    std::array<std::uint32_t, 18> Colours;
    int Cursor() const { return FCursor; }
    void SetCursor(int Index);
    std::uint32_t CursorColour() const { return Colours[FCursor]; }
    void SetOffText(const QString& Text);
    TRect CellRect(int Index) const;
    // The cell under a point, -1 none.
    int CellAt(int X, int Y) const;

    // Right click on a colour other than "switch off": edit it.
    std::function<void(int Index)> OnEdit;
    // Double click or Enter: apply the cursor's colour.
    std::function<void()> OnApply;
    std::function<void()> OnCursorMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    int FCursor = Columns * Rows - 1;
    QString FOffText;
};
