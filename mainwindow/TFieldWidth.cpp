/*
 * Resizes a field to its text each time the text changes. The text signal does not resize
 * directly: it sends a layout request for the field, and Fit works out the width. The field
 * measured and the control resized differ for a spin editor.
 */
#include "mainwindow/TFieldWidth.h"

#include "controls/TSpinner.h"
#include "mainwindow/TDesignedGeometry.h"
#include "mainwindow/TTextNeed.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLayoutRequest.h"
#include "platform/vcl/TWrapperControl.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

void TFieldWidth::Keep(TWrapperControl* Field)
{
    new TFieldWidth(Field, Field);
}

void TFieldWidth::Keep(Vcl::Morvctrls::TSpinner* Spinner)
{
    new TFieldWidth(Spinner->Edit(), Spinner);
}

TFieldWidth::TFieldWidth(TWrapperControl* Field, TControl* Placed)
    : TTextFit(Placed->Parent())
    , FField(Field)
    , FPlaced(Placed)
{
    // Asked for before Fit first resizes the control, as Fit uses the designed width as its
    // minimum.
    TDesignedGeometry::Of(Placed);
    Watch(Field);
    auto* list = qobject_cast<QComboBox*>(Field->Inner());
    if (auto* field = list ? list->lineEdit() : qobject_cast<QLineEdit*>(Field->Inner()))
        connect(field, &QLineEdit::textChanged, this, [this] { TLayoutRequest::Send(FField); });
}

void TFieldWidth::Fit()
{
    // What the holder sets beside the field stays beside it.
    const int needed = TTextNeed::Of(*FField).width() + FPlaced->Width() - FField->Width();
    const int room = Host()->ClientRect().Width() - FPlaced->Left();
    // Designed 80, needed 200, room 150 gives 150; with a room of 60 the designed 80 still holds.
    const int width = std::max(TDesignedGeometry::Of(FPlaced).width(), std::min(needed, room));
    FPlaced->SetBounds(FPlaced->Left(), FPlaced->Top(), width, FPlaced->Height());
}
