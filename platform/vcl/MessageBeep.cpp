/*
 * Sounds the Qt beep unless a hook is set.
 */
#include "platform/vcl/MessageBeep.h"

#include <QApplication>

namespace {
TMessageBeepHook& BeepHook()
{
    // Built on first use, so static initialisers can call it too.
    static TMessageBeepHook hook;
    return hook;
}
}

void MessageBeep(unsigned Type)
{
    if (BeepHook())
        BeepHook()(Type);
    else
        QApplication::beep();
}

void SetMessageBeepHook(TMessageBeepHook Hook)
{
    BeepHook() = std::move(Hook);
}
