#include "tests/support/ScriptedDialogs.h"

#include "platform/vcl/MessageBoxFlags.h"

ScriptedDialogs::ScriptedDialogs() : previous_(SetDialogs(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(previous_);
}

int ScriptedDialogs::MessageBox(QWidget*, const QString& Text, const QString& Caption, unsigned Flags)
{
    asked_.push_back({ Text, Caption, Flags });
    if (answers_.empty())
        return IDOK;
    const int result = answers_.front();
    answers_.pop_front();
    return result;
}
