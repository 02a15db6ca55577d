/*
 * Holds one set of state colours for each button component, unchecked and checked, and reports
 * changes through a single OnChange. Each element's own OnChange leads to ElementChanged(), which
 * passes it on with the scheme as sender. Copying a whole scheme suspends those handlers so that
 * the target reports once.
 */
#include "controls/TButtonColorScheme.h"

namespace Vcl::Morvctrls {

TButtonColorScheme::TButtonColorScheme()
{
    for (auto& element : FElements) {
        element = std::make_unique<TButtonColors>();
        element->OnChange = TNotifyEvent(this, &TButtonColorScheme::ElementChanged);
    }
}

TButtonColorScheme::~TButtonColorScheme() = default;

void TButtonColorScheme::SetElementColors(unsigned Element, const TButtonColors* Colors)
{
    // An index out of range, a null source or the element itself is ignored, and no change is
    // reported.
    if (Element >= ButtonElementCount || !Colors || Colors == FElements[Element].get())
        return;
    FElements[Element]->Assign(const_cast<TButtonColors*>(Colors));
}

ARGBColor TButtonColorScheme::GetButtonColor(TButtonComponent Component, bool Checked, TButtonStateID State) const
{
    // Elements lie in pairs, unchecked before checked: component 2 uses elements 4 and 5. An index
    // past the end yields colour 0.
    const unsigned element = static_cast<unsigned>(Component) * 2 + (Checked ? 1 : 0);
    return element < ButtonElementCount ? FElements[element]->GetStateColor(State) : 0;
}

bool TButtonColorScheme::IsEmpty() const
{
    for (const auto& element : FElements)
        if (!element->IsEmpty())
            return false;
    return true;
}

void TButtonColorScheme::ClearAll()
{
    for (auto& element : FElements)
        element->ClearAll();
}

void TButtonColorScheme::AssignTo(TPersistent* Dest)
{
    auto* scheme = dynamic_cast<TButtonColorScheme*>(Dest);
    if (!scheme) {
        TPersistent::AssignTo(Dest);
        return;
    }
    for (unsigned i = 0; i < ButtonElementCount; ++i) {
        TButtonColors& target = *scheme->FElements[i];
        const TNotifyEvent notify = target.OnChange;
        // Silenced while copying, or each element could trigger a notification with the scheme
        // only partly copied.
        target.OnChange = nullptr;
        try {
            target.Assign(FElements[i].get());
        } catch (...) {
            // The handler is put back before the exception leaves, or this element would stay
            // silent for good; Change() is then not reached.
            target.OnChange = notify;
            throw;
        }
        target.OnChange = notify;
    }
    scheme->Change();
}

void TButtonColorScheme::ElementChanged(TObject*)
{
    Change();
}

void TButtonColorScheme::Change()
{
    if (OnChange)
        OnChange(this);
}

} // namespace Vcl::Morvctrls
