#pragma once
#include "foundation/LanguageKeys.h"

#include <vector>

// The texts the program asks for by numbers it computes at run time (ranges,
// tables, states), which no scan of fixed look-ups can find. Code that looks
// texts up that way lists its keys in ComputedTextKeys.cpp.
namespace ComputedTextKeys {

std::vector<LanguageKeys::TTextKey> All();

} // namespace ComputedTextKeys
