#pragma once
#include "platform/registry/TRegistryWarning.h"

#include <QString>
#include <optional>
#include <vector>

class TModulJezyka;

// What the options file could not do, told in the loaded language. The store
// sits below the language module and hands up only what happened.
namespace OptionsFileWarnings {

// One line a warning; empty for none.
QString Text(const TModulJezyka& Language, const std::vector<TRegistryWarning>& Warnings);

// The language a damaged file still names in its value Name under Key, where
// that line could be read: its user is told in it, not in the defaults' one.
std::optional<int> NamedLanguage(const std::vector<TRegistryWarning>& Warnings, const QString& Key,
    const QString& Name);

} // namespace OptionsFileWarnings
