#pragma once
// The eight colour themes the switch-panel settings dialog offers.
#include "pages/TRGBSwitchForm.h"

#include <vector>

std::vector<TRGBSwitchForm::TThemeRecord> BuiltInSwitchThemes();
