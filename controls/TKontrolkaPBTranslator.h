#pragma once
#include "foundation/TTagTranslator.h"

namespace Vcl::Morvctrls {

// A live-value bar's name panel takes the common hint of the live values;
// whether it shows hints stays as it is.
class TKontrolkaPBTranslator : public TTagTranslator {
public:
    static constexpr uint32_t NameHintText = 79;

    bool Translate(const TModulJezyka& Module, TComponent* Component, int32_t Tag,
        const LanguageKeys::TTagKeys& Keys) const override;
};

} // namespace Vcl::Morvctrls
