#pragma once
#include "foundation/TNotifyHack.h"

namespace MySystem {

// TNotifyHack on an object's OnChange event, with the object as sender.
template <class T>
class TOnChangeNotifyHack : public TNotifyHack {
public:
    TOnChangeNotifyHack(T* Object, bool Suppress) : TNotifyHack(Object, Object ? &Object->OnChange : nullptr, Suppress)
    {
    }
};

} // namespace MySystem
