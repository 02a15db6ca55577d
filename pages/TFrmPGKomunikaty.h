#pragma once
#include "platform/vcl/TForm.h"

class TAdvStringGrid;
class TGroupBox;

// The message history: every text the main window's message line showed,
// the newest first, in a grid the main window fills.
class TFrmPGKomunikaty : public TForm {
    Q_OBJECT
public:
    explicit TFrmPGKomunikaty(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TAdvStringGrid* sgridHistoriaKomunikatow;

    // Number, time and scope-time columns at 96 dots per inch.
    static constexpr int NumberWidth = 40;
    static constexpr int TimeWidth = 120;
    static constexpr int ScopeTimeWidth = 100;
    // Lays the columns out for the grid's width at the given resolution.
    void LayoutColumns(int Dpi);

protected:
    void DoShow() override;
    void Resize() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    int ScreenDpi() const;
};
