#pragma once
#include "foundation/TEventSuppress.h"

namespace MySystem {

// TEventSuppress on an object's OnChange event.
template <class T>
class TOnChangeSuppress : public TEventSuppress<decltype(T::OnChange)> {
public:
    explicit TOnChangeSuppress(T* Object) : TEventSuppress<decltype(T::OnChange)>(Object ? &Object->OnChange : nullptr)
    {
    }
};

} // namespace MySystem
