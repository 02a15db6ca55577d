#pragma once
#include "mainwindow/TTextFit.h"

// A control alone in its column of a grid panel of percentage columns: the
// column keeps its designed share, or takes the share the control's text
// needs where that is more, whatever the grid's width; the other columns
// share the rest in their designed proportions.
class TGridColumnRoom : public TTextFit {
    Q_OBJECT
public:
    static void Keep(TWrapperControl* Control);

protected:
    void Fit() override;

private:
    explicit TGridColumnRoom(TWrapperControl* Control);

    TWrapperControl* FControl;
};
