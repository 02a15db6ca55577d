#pragma once
#include "platform/vcl/TCustomGridPanel.h"

#include <functional>

// One slot of the readings panel: a colour cell with the value's trace
// colour, its name, and its value beside its unit. A slot fits its fonts to
// its size whenever it is resized while the readings panel shows.
class TReadingSlot : public TCustomGridPanel {
public:
    // No font is fitted smaller than this.
    static constexpr int SmallestFont = 10;

    explicit TReadingSlot(TComponent* AOwner);

    TPanel* Swatch() const { return FSwatch; }
    TPanel* NamePanel() const { return FName; }
    TGridPanel* ValueGrid() const { return FValueGrid; }
    TPanel* ValuePanel() const { return FValue; }
    TPanel* UnitPanel() const { return FUnit; }

    // The value's name, and the short one shown where the name does not fit.
    void SetNames(const QString& Name, const QString& ShortName);
    // Font heights after the cells' sizes.
    void FitFonts();
    // Whether the slot fits its fonts when resized.
    std::function<bool()> Fitting;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    TPanel* FSwatch;
    TPanel* FName;
    TGridPanel* FValueGrid;
    TPanel* FValue;
    TPanel* FUnit;
    QString FFullName;
    QString FShortName;
};
