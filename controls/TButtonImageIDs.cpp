/*
 * Holds an image index for each of six button states and picks the one to draw. Writers store
 * first and then call Change, which runs OnChange if it is set; SetIndex and ClearAll skip both
 * when nothing would differ. The lookup never alters the stored indices, so a state may hold an
 * index that a given list lacks.
 */
#include "controls/TButtonImageIDs.h"

#include "platform/vcl/TCustomImageList.h"

namespace Vcl::Morvctrls {

void TButtonImageIDs::SetIndex(unsigned State, int Index)
{
    if (State >= ButtonStateCount || FIndices[State] == Index)
        return;
    FIndices[State] = Index;
    Change();
}

void TButtonImageIDs::Set(int Up, int Hot, int Down, int Disabled, int Selected, int StylusHot)
{
    FIndices = { Up, Hot, Down, Disabled, Selected, StylusHot };
    Change();
}

void TButtonImageIDs::Set(const int* Indices, unsigned Count)
{
    for (unsigned i = 0; i < ButtonStateCount; ++i)
        FIndices[i] = i < Count ? Indices[i] : ImageIndexNoImage;
    Change();
}

void TButtonImageIDs::ClearAll()
{
    if (IsEmpty())
        return;
    FIndices.fill(ImageIndexNoImage);
    Change();
}

bool TButtonImageIDs::IsEmpty() const
{
    for (int index : FIndices)
        if (index != ImageIndexNoImage)
            return false;
    return true;
}

int TButtonImageIDs::GetStateImageIndex(TButtonStateID State, const TCustomImageList* Images) const
{
    unsigned state = State < ButtonStateCount ? State : bsiUp;
    for (;;) {
        const int index = FIndices[state];
        // As unsigned, a negative index becomes huge, so one comparison rejects both -1 and an
        // index past the end. With 4 images, down 7 and hot 2, 7 fails and the next round returns
        // 2.
        const bool usable = Images ? static_cast<unsigned>(index) < static_cast<unsigned>(Images->Count())
                                   : index != ImageIndexNoImage;
        if (usable)
            return index;
        switch (state) {
        // Each fallback path ends at up, so the loop takes at most three rounds.
        case bsiUp:
            return ImageIndexNoImage;
        case bsiDown:
        case bsiStylusHot:
            state = bsiHot;
            break;
        default:
            state = bsiUp;
        }
    }
}

void TButtonImageIDs::AssignTo(TPersistent* Dest)
{
    if (auto* ids = dynamic_cast<TButtonImageIDs*>(Dest))
        ids->Set(FIndices.data(), ButtonStateCount);
    else
        TPersistent::AssignTo(Dest);
}

void TButtonImageIDs::Change()
{
    if (OnChange)
        OnChange(this);
}

} // namespace Vcl::Morvctrls
