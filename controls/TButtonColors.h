#pragma once
#include "controls/MorvCtrls.h"
#include "foundation/MySystem.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TPersistent.h"

#include <array>

namespace Vcl::Morvctrls {

using MySystem::ARGBColor;

// One ARGB colour per visual button state; 0 is unset.
class TButtonColors : public TPersistent {
public:
    static constexpr unsigned ButtonStateCount = 6;

    TButtonColors() = default;
    explicit TButtonColors(ARGBColor All);
    TButtonColors(ARGBColor Up, ARGBColor Hot, ARGBColor Down, ARGBColor Disabled, ARGBColor Selected,
        ARGBColor StylusHot);
    ~TButtonColors() override = default;

    TNotifyEvent OnChange;

    ARGBColor Color(unsigned State) const { return State < ButtonStateCount ? FColors[State] : 0; }
    void SetColor(unsigned State, ARGBColor Color);
    void Set(ARGBColor Up, ARGBColor Hot, ARGBColor Down, ARGBColor Disabled, ARGBColor Selected, ARGBColor StylusHot);
    void Set(const ARGBColor* Colors, unsigned Count);
    void ClearAll();
    bool IsEmpty() const;
    // The colour of a state: an unset one falls back from down and
    // stylus-hot to hot, from hot, disabled and selected to up; 0 when up is
    // unset too.
    ARGBColor GetStateColor(TButtonStateID State) const;

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Change();

private:
    std::array<ARGBColor, ButtonStateCount> FColors{};
};

} // namespace Vcl::Morvctrls
