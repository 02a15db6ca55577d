#include "platform/vcl/TDialogs.h"

#include "platform/vcl/TQtDialogs.h"

namespace {
TQtDialogs realDialogs;
TDialogs* current = nullptr;
} // namespace

TDialogs& Dialogs()
{
    return current ? *current : realDialogs;
}

TDialogs* SetDialogs(TDialogs* Replacement)
{
    TDialogs* previous = current;
    current = Replacement;
    return previous;
}
