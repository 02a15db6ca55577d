/*
 * Stores the margins and reports changes. Both ways of setting compare first, so a handler is not
 * called when nothing changed, and both store before they report.
 */
#include "platform/vcl/TImageMargins.h"

void TImageMargins::SetMargins(int ALeft, int ATop, int ARight, int ABottom)
{
    if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FRight = ARight;
    FBottom = ABottom;
    Change();
}

void TImageMargins::AssignTo(TPersistent* Dest)
{
    // Goes through SetMargins, so the target reports the copy once, and not at all when its
    // margins were equal already.
    if (auto* margins = dynamic_cast<TImageMargins*>(Dest))
        margins->SetMargins(FLeft, FTop, FRight, FBottom);
    else
        TPersistent::AssignTo(Dest);
}

void TImageMargins::Change()
{
    if (OnChange)
        OnChange(this);
}

void TImageMargins::Store(int& Field, int Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Change();
}
