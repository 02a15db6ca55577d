#pragma once
#include "foundation/TTagTranslator.h"

namespace Vcl::Morvctrls {

// A setting editor takes its caption, its own hint and its details button's
// hint from the setting section; a positive Tag names the key there.
class TKontrolkaNastawTranslator : public TTagTranslator {
public:
    bool Translate(const TModulJezyka& Module, TComponent* Component, int32_t Tag,
        const LanguageKeys::TTagKeys& Keys) const override;
};

} // namespace Vcl::Morvctrls
