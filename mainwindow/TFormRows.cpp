#include "mainwindow/TFormRows.h"

#include "mainwindow/TDesignedGeometry.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TTextWidths.h"
#include "platform/vcl/TWinControl.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace TFormRows {

void Fit(TWinControl* Parent)
{
    std::vector<TLabel*> captions;
    std::vector<TControl*> others;
    int width = CaptionWidth;
    int line = 0;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* control = Parent->Controls(i);
        if (auto* caption = dynamic_cast<TLabel*>(control)) {
            captions.push_back(caption);
            const QFont font = caption->Font()->ToQFont();
            width = std::max(width, TTextWidths::Of(font, caption->Caption()));
            line = std::max(line, QFontMetrics(font).height());
        } else {
            others.push_back(control);
        }
    }
    // Rows as high as a field of the captions' font needs, further apart by
    // as much: a row's caption and field keep their line whole.
    const int height = std::max(RowHeight, line + FieldFrame);
    const int pitch = RowPitch + height - RowHeight;
    const auto place = [&](TControl* Control) {
        if (Control->Align() != alNone)
            return;
        const int top = RowTop + (TDesignedGeometry::Of(Control).top() - RowTop) * pitch / RowPitch;
        const int designed = TDesignedGeometry::Of(Control).height();
        Control->SetBounds(Control->Left(), top, Control->Width(), designed == RowHeight ? height : designed);
    };
    for (TControl* control : others) {
        place(control);
        // A row of fields in a panel of its own: its fields as high as the
        // row's, the panel as high as they, and what else it holds, need;
        // also what it shows only at times, which asks for no layout then.
        if (auto* fields = dynamic_cast<TCustomPanel*>(control); fields && fields->Align() == alNone) {
            int bottom = std::max(TDesignedGeometry::Of(fields).height(), height);
            for (int i = 0; i < fields->ControlCount(); ++i) {
                TControl* field = fields->Controls(i);
                if (TDesignedGeometry::Of(field).height() == RowHeight && field->Align() == alNone)
                    field->SetBounds(field->Left(), field->Top(), field->Width(), height);
                if (field->Align() == alNone)
                    bottom = std::max(bottom, field->Top() + field->Height());
            }
            fields->SetBounds(fields->Left(), fields->Top(), fields->Width(), bottom);
        }
    }
    for (TLabel* caption : captions) {
        place(caption);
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
    // A panel of rows above or below others grows with them, and holds its
    // lowest control whole with a row's gap below it.
    if (Parent->Align() == alTop || Parent->Align() == alBottom) {
        const int designed = TDesignedGeometry::Of(Parent).height();
        int bottom = RowTop + (designed - RowTop) * pitch / RowPitch;
        for (const TControl* control : others)
            if (control->Visible() && control->Align() == alNone)
                bottom = std::max(bottom, control->Top() + control->Height() + RowPitch - RowHeight);
        Parent->SetBounds(Parent->Left(), Parent->Top(), Parent->Width(), bottom);
    }
}

} // namespace TFormRows
