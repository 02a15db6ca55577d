#pragma once
#include "platform/vcl/TAlign.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TWinControl.h"

#include <QString>

// Building blocks of the windows authored in code.
namespace FormParts {

// A control owned by the window, named, with its text key and its parent.
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag = 0, const QString& Caption = QString())
{
    auto* control = new T(Owner);
    control->SetName(QString::fromLatin1(Name));
    control->SetTag(Tag);
    if (!Caption.isEmpty())
        control->SetCaption(Caption);
    if (Parent)
        control->SetParent(Parent);
    return control;
}

// The same, placed at its bounds.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag, const QString& Caption, int Left, int Top,
    int Width, int Height)
{
    T* control = Make<T>(Owner, Parent, Name, Tag, Caption);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

} // namespace FormParts
