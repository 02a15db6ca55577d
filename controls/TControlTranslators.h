#pragma once
#include "controls/TKontrolkaNastawTranslator.h"
#include "controls/TKontrolkaPBTranslator.h"
#include "controls/TSpinnerTranslator.h"

class TModulJezyka;

namespace Vcl::Morvctrls {

// The translation rules of the library's own controls, added to a language
// module together; they must live as long as the module translates.
class TControlTranslators {
public:
    void AddTo(TModulJezyka& Module) const;

private:
    TKontrolkaNastawTranslator FSettingEditors;
    TKontrolkaPBTranslator FLiveValueBars;
    TSpinnerTranslator FSpinners;
};

} // namespace Vcl::Morvctrls
