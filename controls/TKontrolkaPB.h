#pragma once
#include "platform/vcl/TCustomPanel.h"

class TCustomGridPanel;
class TPaintBox;

namespace Vcl::Morvctrls {

// One live value of the side panel: an optional bar in the colour of the
// value's chart trace (the owner paints it), the value's name, and the value
// in bold on the right.
class TKontrolkaPB : public TPanel {
    Q_OBJECT
public:
    // A panel without children, as a form stream would make it.
    explicit TKontrolkaPB(TComponent* AOwner);
    // Name and value columns share the width in the ratio of the two sizes.
    TKontrolkaPB(TComponent* AOwner, double NameShare, double ValueShare);
    ~TKontrolkaPB() override;

    TCustomGridPanel* Grid() const { return FGrid; }
    TPanel* NamePanel() const { return FNamePanel; }
    TPanel* ValuePanel() const { return FValuePanel; }
    TPaintBox* Bar() const { return FBar; }

    // The name's text, wrapped between words; the panel grows or shrinks
    // to show it whole.
    void SetNameText(const QString& Text);
    void SetNameHint(const QString& Text);
    // Struck out in red, or marked in brown-orange, or plain black.
    void SetNameState(bool CrossedOut, bool Marked);
    // Sizes both fonts to the width; the height the panel should take: a
    // row, or the lines of a name too long for one.
    int FitFontsToWidth(int Limit, int Width);
    int FitFonts(int Limit) { return FitFontsToWidth(Limit, this->Width()); }
    // Reserve keeps the bar's column, Show shows the bar in it.
    void SetBarVisible(bool Reserve, bool Show);
    void ShowBar(bool On) { SetBarVisible(On, On); }
    // The value's text; its column widens to show it whole.
    void SetValueText(const QString& Text);

    static constexpr TColor CrossedOutColor = clRed;
    static constexpr TColor MarkedColor = 1136042;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Room left of the value's text, so that it never touches the name.
    static constexpr int ValueMargin = 4;

    void FitValueColumn();
    // The name wraps between words: the panel grows to show all its lines
    // and comes back to one row when they fit in it.
    int WholeNameHeight(int Width) const;
    void KeepNameWhole();
    // The bar's square side in this row.
    int BarSide() const;
    // The bar's margins put it in the middle of the row's height.
    void CentreBar();

    TCustomGridPanel* FGrid = nullptr;
    TPanel* FNamePanel = nullptr;
    TPanel* FValuePanel = nullptr;
    TPaintBox* FBar = nullptr;
    // The height of one row since the fonts were last fitted; 0 before.
    int FRowHeight = 0;
    // The shares of the row the name and the value columns take.
    double FNameShare = 0;
    double FValueShare = 0;
};

} // namespace Vcl::Morvctrls
