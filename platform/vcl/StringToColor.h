#pragma once
// A colour from its text as forms and settings files write it: one of the
// sixteen standard names ("clLime"), a "$" hexadecimal number in the
// colour's own blue-green-red order, or a decimal number.
#include "platform/vcl/TColor.h"

#include <QString>

#include <optional>

std::optional<TColor> StringToColor(const QString& Text);
