#pragma once
#include "mainwindow/TTextFit.h"

class TControl;
namespace Vcl::Morvctrls {
class TSpinner;
}

// A single-line field, a list's field or a spin editor's field, as wide as
// designed, or as its text needs where that is more, within the room its
// parent gives it right of where it stands: a long text typed in never pushes
// the field, or its list's arrow, past the parent's edge.
class TFieldWidth : public TTextFit {
    Q_OBJECT
public:
    static void Keep(TWrapperControl* Field);
    // The spin editor keeps its buttons beside its field.
    static void Keep(Vcl::Morvctrls::TSpinner* Spinner);

protected:
    void Fit() override;

private:
    TFieldWidth(TWrapperControl* Field, TControl* Placed);

    TWrapperControl* FField;
    // The field, or what holds it beside controls of its own.
    TControl* FPlaced;
};
