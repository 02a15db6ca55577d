/*
 * Keeps six state colours, where 0 means unset, and runs OnChange after a write. Values are stored
 * before Change is called, so a handler reads the new ones. SetColor and ClearAll stay silent when
 * nothing would differ, while both Set forms notify on each call. Assignment goes through the
 * target's array Set, so the target's handler runs.
 */
#include "controls/TButtonColors.h"

namespace Vcl::Morvctrls {

TButtonColors::TButtonColors(ARGBColor All)
{
    FColors.fill(All);
}

TButtonColors::TButtonColors(ARGBColor Up, ARGBColor Hot, ARGBColor Down, ARGBColor Disabled, ARGBColor Selected,
    ARGBColor StylusHot)
    : FColors{ Up, Hot, Down, Disabled, Selected, StylusHot }
{
}

void TButtonColors::SetColor(unsigned State, ARGBColor Color)
{
    if (State >= ButtonStateCount || FColors[State] == Color)
        return;
    FColors[State] = Color;
    Change();
}

void TButtonColors::Set(ARGBColor Up, ARGBColor Hot, ARGBColor Down, ARGBColor Disabled, ARGBColor Selected,
    ARGBColor StylusHot)
{
    FColors = { Up, Hot, Down, Disabled, Selected, StylusHot };
    Change();
}

void TButtonColors::Set(const ARGBColor* Colors, unsigned Count)
{
    // A short array leaves the rest unset: with Count 2 only up and hot are taken. Entries past
    // the sixth are ignored.
    for (unsigned i = 0; i < ButtonStateCount; ++i)
        FColors[i] = i < Count ? Colors[i] : 0;
    Change();
}

void TButtonColors::ClearAll()
{
    if (IsEmpty())
        return;
    FColors.fill(0);
    Change();
}

bool TButtonColors::IsEmpty() const
{
    for (ARGBColor color : FColors)
        if (color != 0)
            return false;
    return true;
}

ARGBColor TButtonColors::GetStateColor(TButtonStateID State) const
{
    unsigned state = State < ButtonStateCount ? State : bsiUp;
    // With down and hot unset and up set, down moves to hot here and to up in the next step.
    if (FColors[state] == 0 && (state == bsiDown || state == bsiStylusHot))
        state = bsiHot;
    if (FColors[state] == 0)
        state = bsiUp;
    return FColors[state];
}

void TButtonColors::AssignTo(TPersistent* Dest)
{
    if (auto* colors = dynamic_cast<TButtonColors*>(Dest))
        colors->Set(FColors.data(), ButtonStateCount);
    else
        TPersistent::AssignTo(Dest);
}

void TButtonColors::Change()
{
    if (OnChange)
        OnChange(this);
}

} // namespace Vcl::Morvctrls
