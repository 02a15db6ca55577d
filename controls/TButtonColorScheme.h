#pragma once
#include "controls/TButtonColors.h"

#include <array>
#include <memory>

namespace Vcl::Morvctrls {

// The colours of a button's face, font and icon, each plain and checked.
// A change of any of the six sets is a change of the scheme.
class TButtonColorScheme : public TPersistent {
public:
    static constexpr unsigned ButtonElementCount = 6;
    enum TButtonComponent { bcFace, bcFont, bcIcon };

    TButtonColorScheme();
    ~TButtonColorScheme() override;

    TNotifyEvent OnChange;

    TButtonColors* Face() const { return FElements[0].get(); }
    TButtonColors* FaceChecked() const { return FElements[1].get(); }
    TButtonColors* Font() const { return FElements[2].get(); }
    TButtonColors* FontChecked() const { return FElements[3].get(); }
    TButtonColors* Icon() const { return FElements[4].get(); }
    TButtonColors* IconChecked() const { return FElements[5].get(); }
    TButtonColors* ElementColors(unsigned Element) const
    {
        return Element < ButtonElementCount ? FElements[Element].get() : nullptr;
    }
    void SetElementColors(unsigned Element, const TButtonColors* Colors);

    // The colour of a component in a state from its plain or checked set;
    // 0 when unset.
    ARGBColor GetButtonColor(TButtonComponent Component, bool Checked, TButtonStateID State) const;
    bool IsEmpty() const;
    void ClearAll();

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Change();

private:
    void ElementChanged(TObject* Sender);

    std::array<std::unique_ptr<TButtonColors>, ButtonElementCount> FElements;
};

} // namespace Vcl::Morvctrls
