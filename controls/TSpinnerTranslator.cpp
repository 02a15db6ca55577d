/*
 * Claims a spinner whose Tag is above 0 and returns false for other components, null included.
 */
#include "controls/TSpinnerTranslator.h"

#include "controls/TSpinner.h"

namespace Vcl::Morvctrls {

bool TSpinnerTranslator::Translate(const TModulJezyka&, TComponent* Component, int32_t Tag,
    const LanguageKeys::TTagKeys&) const
{
    return Tag > 0 && dynamic_cast<TSpinner*>(Component) != nullptr;
}

} // namespace Vcl::Morvctrls
