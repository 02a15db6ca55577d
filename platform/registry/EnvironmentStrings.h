#pragma once
#include <QString>

namespace EnvironmentStrings {

// Replaces each %NAME% by the value of the environment variable NAME; a name
// that is not set, and a lone %, stay as they are.
QString Expand(const QString& Text);

} // namespace EnvironmentStrings
