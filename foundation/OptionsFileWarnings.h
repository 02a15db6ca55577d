#pragma once
#include "platform/registry/TRegistryWarning.h"

#include <QString>
#include <vector>

class TModulJezyka;

// What the options file could not do, told in the loaded language. The store
// sits below the language module and hands up only what happened.
namespace OptionsFileWarnings {

// One line a warning; empty for none.
QString Text(const TModulJezyka& Language, const std::vector<TRegistryWarning>& Warnings);

} // namespace OptionsFileWarnings
