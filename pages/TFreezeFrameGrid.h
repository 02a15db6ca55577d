#pragma once
#include "controller/ECUFreezeFrame1_t_.h"

#include <QString>

#include <vector>

class TAdvStringGrid;
class TEventTexts;
class TSterownik;

// Decodes the controller's freeze frames into a grid: the names of what a
// frame holds down the first column, one column a frame, in the user's
// units. A frame keeps the injection times of eight cylinders; rows of
// further cylinders stay empty.
class TFreezeFrameGrid {
public:
    TFreezeFrameGrid(TAdvStringGrid& Grid, const TSterownik& Model, const TEventTexts& Texts);

    // Fills the grid from the model's frames; true when there is a frame.
    bool Fill();
    // The long reason of the switch to petrol of the frame in a column;
    // empty for the names' column and outside the frames.
    QString ReasonText(int Column) const;

    static constexpr int CylindersInFrame = 8;

private:
    void FillNames(int Cylinders);
    void FillFrame(int Column, const ECUFreezeFrame1_t_& Frame, int Cylinders);
    QString Unit(int Index) const;
    QString PressureText(std::uint8_t Raw) const;
    QString TemperatureText(std::uint8_t Raw) const;
    bool UsUnits() const;

    TAdvStringGrid& FGrid;
    const TSterownik& FModel;
    const TEventTexts& FTexts;
};
