#pragma once
#include "platform/vcl/TAlign.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TWinControl.h"

#include <QString>

class TButton;
class TCustomPanel;
class TForm;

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

// A plain panel of the given height that stacks below the top-aligned
// controls its parent already holds.
TCustomPanel* Band(TComponent* Owner, TWinControl* Parent, const char* Name, int Height);
// A header bar on such a band: white bold text of its Tag on the title colour.
constexpr int HeaderHeight = 26;
constexpr int ButtonRowHeight = 44;
// A dialog of a fixed client size with only the system menu that opens
// centred on its owner, its title of section 4 by Tag, in the windows' font
// (the option windows use a larger one).
void FixedDialog(TForm* Form, const char* Name, int TitleTag, const QString& Title, int Width, int Height,
    int FontHeight = -11);
// The row along the bottom holding the close button, the cancel button of
// the window; the row comes back through Row.
TButton* CloseButtonRow(TForm* Form, TCustomPanel*& Row);
TCustomPanel* Header(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag, const QString& Text,
    int Height = HeaderHeight);
// A heading across a window: white bold text on the windows' blue.
inline TCustomPanel* Heading(TComponent* Owner, TWinControl* Parent, const char* Name, int Tag, const QString& Caption,
    int Top, int Width)
{
    auto* panel = Place<TCustomPanel>(Owner, Parent, Name, Tag, Caption, 0, Top, Width, 24);
    panel->SetParentBackground(false);
    panel->SetColor(14781982);
    panel->SetBevelOuter(bvNone);
    panel->Font()->SetColor(clWhite);
    panel->Font()->SetStyle(TFontStyles{ fsBold });
    return panel;
}

// A panel that only holds others: no bevel, no caption.
inline TCustomPanel* Bare(TComponent* Owner, TWinControl* Parent, const char* Name)
{
    auto* panel = Make<TCustomPanel>(Owner, Parent, Name);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    return panel;
}

} // namespace FormParts
