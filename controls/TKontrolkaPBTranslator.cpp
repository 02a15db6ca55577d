/*
 * Sets one shared hint on the name panel of a live-value row; a row without children still returns
 * true, a component of another class false.
 */
#include "controls/TKontrolkaPBTranslator.h"

#include "controls/TKontrolkaPB.h"
#include "foundation/TModulJezyka.h"

namespace Vcl::Morvctrls {

bool TKontrolkaPBTranslator::Translate(const TModulJezyka& Module, TComponent* Component, int32_t,
    const LanguageKeys::TTagKeys&) const
{
    auto* bar = dynamic_cast<TKontrolkaPB*>(Component);
    if (!bar)
        return false;
    if (bar->NamePanel())
        bar->NamePanel()->SetHint(Module.GetExtraText(NameHintText));
    return true;
}

} // namespace Vcl::Morvctrls
