#pragma once
#include "foundation/TTagTranslator.h"

namespace Vcl::Morvctrls {

// A spinner with a positive Tag keeps its texts: the Tag is its own, not a
// text key. Other spinners are translated as plain controls.
class TSpinnerTranslator : public TTagTranslator {
public:
    bool Translate(const TModulJezyka& Module, TComponent* Component, int32_t Tag,
        const LanguageKeys::TTagKeys& Keys) const override;
};

} // namespace Vcl::Morvctrls
