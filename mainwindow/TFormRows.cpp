#include "mainwindow/TFormRows.h"

#include "platform/vcl/TLabel.h"
#include "platform/vcl/TTextWidths.h"
#include "platform/vcl/TWinControl.h"

#include <algorithm>
#include <vector>

namespace TFormRows {

void Fit(TWinControl* Parent)
{
    std::vector<TLabel*> captions;
    std::vector<TControl*> others;
    int width = CaptionWidth;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* control = Parent->Controls(i);
        if (auto* caption = dynamic_cast<TLabel*>(control)) {
            captions.push_back(caption);
            width = std::max(width, TTextWidths::Of(caption->Font()->ToQFont(), caption->Caption()));
        } else {
            others.push_back(control);
        }
    }
    for (TLabel* caption : captions) {
        caption->SetBounds(caption->Left(), caption->Top(), width, caption->Height());
        // The row's control: the nearest one to the caption's right at its height.
        TControl* beside = nullptr;
        for (TControl* control : others)
            if (control->Top() == caption->Top() && control->Left() > caption->Left()
                && (!beside || control->Left() < beside->Left()))
                beside = control;
        if (beside)
            beside->SetBounds(caption->Left() + width + Gap, beside->Top(), beside->Width(), beside->Height());
    }
}

} // namespace TFormRows
