/*
 * Links a page to its page control and passes on changes that affect its tab; without a control
 * they are only stored.
 */
#include "platform/vcl/TTabSheet.h"

#include "platform/vcl/TPageControl.h"

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    if (Value == FPageControl)
        return;
    // The old control drops the page before the new one takes it, and FPageControl already names
    // the new control when InsertPage runs.
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = Value;
    if (FPageControl)
        FPageControl->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool Value)
{
    if (Value == FTabVisible)
        return;
    FTabVisible = Value;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

int TTabSheet::PageIndex() const
{
    return FPageControl ? FPageControl->IndexOfPage(this) : -1;
}

void TTabSheet::SetCaption(const QString& Value)
{
    TWinControl::SetCaption(Value);
    if (FPageControl)
        FPageControl->UpdateTabText(this);
}
