#pragma once
#include "foundation/LanguageKeys.h"

class TComponent;
class TModulJezyka;

// Translates the components of one kind by their Tag. The language module
// sits below the control library, so the controls that need their own rule
// (setting editors, live-value bars, spinners) bring a translator of their
// own and the module asks each added translator before its plain-control rule.
class TTagTranslator {
public:
    virtual ~TTagTranslator() = default;
    // True when the component is of this translator's kind and was handled.
    virtual bool Translate(const TModulJezyka& Module, TComponent* Component, int32_t Tag,
        const LanguageKeys::TTagKeys& Keys) const = 0;
};
