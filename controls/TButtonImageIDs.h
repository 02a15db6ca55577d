#pragma once
#include "controls/MorvCtrls.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TPersistent.h"

#include <array>

class TCustomImageList;

namespace Vcl::Morvctrls {

// One image index per visual button state; -1 is no image.
class TButtonImageIDs : public TPersistent {
public:
    static constexpr unsigned ButtonStateCount = 6;
    static constexpr int ImageIndexNoImage = -1;

    TButtonImageIDs() = default;
    ~TButtonImageIDs() override = default;

    TNotifyEvent OnChange;

    int Index(unsigned State) const { return State < ButtonStateCount ? FIndices[State] : ImageIndexNoImage; }
    void SetIndex(unsigned State, int Index);
    void Set(int Up, int Hot, int Down, int Disabled, int Selected, int StylusHot);
    void Set(const int* Indices, unsigned Count);
    void ClearAll();
    bool IsEmpty() const;
    // The index to draw for a state: an index the list does not have (any
    // index but -1 without a list) falls back from down and stylus-hot to
    // hot, from the others to up; -1 when up has none either.
    int GetStateImageIndex(TButtonStateID State, const TCustomImageList* Images) const;

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Change();

private:
    std::array<int, ButtonStateCount> FIndices{ -1, -1, -1, -1, -1, -1 };
};

} // namespace Vcl::Morvctrls
