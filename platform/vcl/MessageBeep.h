#pragma once
#include <functional>

// The system's message beep. Tests set a hook to count the beeps instead of
// sounding them; an empty hook sounds the beep again.
using TMessageBeepHook = std::function<void(unsigned Type)>;

void MessageBeep(unsigned Type);
void SetMessageBeepHook(TMessageBeepHook Hook);
