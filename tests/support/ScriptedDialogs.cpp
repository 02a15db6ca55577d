/*
 * Puts itself in place of the program's dialogs on construction and restores the former ones on
 * destruction, so nested instances must end in reverse order. Each dialog call first records what
 * was asked, then takes the front entry of its own queue, or a fixed default when that queue is
 * empty.
 */
#include "tests/support/ScriptedDialogs.h"

#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TModalResult.h"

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

int ScriptedDialogs::ShowModal(TForm* Form)
{
    formsShown_.push_back(Form->Name());
    // Clears a result left from an earlier run before the scripted answer sees the form.
    Form->SetModalResult(mrNone);
    // Shown while answered, so that the form prepares itself as for a user.
    Form->Show();
    int result = mrCancel;
    if (!forms_.empty()) {
        // Taken off the queue before it runs, so an answer that opens another modal form gets the
        // next entry there.
        const FormAnswer answer = std::move(forms_.front());
        forms_.pop_front();
        result = answer(*Form);
    }
    Form->hide();
    Form->SetModalResult(result);
    return result;
}

QString ScriptedDialogs::NextFile(const TFileDialogRequest& Request)
{
    fileRequests_.push_back(Request);
    if (files_.empty())
        return QString();
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const TFileDialogRequest& Request)
{
    return NextFile(Request);
}

QString ScriptedDialogs::SaveFileName(QWidget*, const TFileDialogRequest& Request)
{
    return NextFile(Request);
}

std::optional<std::uint32_t> ScriptedDialogs::ChooseColour(QWidget*, std::uint32_t Initial,
    std::array<std::uint32_t, 16>&)
{
    colourRequests_.push_back(Initial);
    if (colours_.empty())
        return std::nullopt;
    // A queued empty value cancels this one dialog, yet still uses up its place in the script.
    const std::optional<std::uint32_t> colour = colours_.front();
    colours_.pop_front();
    return colour;
}
