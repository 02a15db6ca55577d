/*
 * Registers the three translators held here with a language module by address, so ownership stays
 * here.
 */
#include "controls/TControlTranslators.h"

#include "foundation/TModulJezyka.h"

namespace Vcl::Morvctrls {

void TControlTranslators::AddTo(TModulJezyka& Module) const
{
    Module.AddTagTranslator(&FSettingEditors);
    Module.AddTagTranslator(&FLiveValueBars);
    Module.AddTagTranslator(&FSpinners);
}

} // namespace Vcl::Morvctrls
