#pragma once
#include "platform/vcl/TDialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Dialogs that answer from a script and remember what was asked. Installed
// for the life of the object.
class ScriptedDialogs : public TDialogs {
public:
    struct Asked {
        QString text;
        QString caption;
        unsigned flags;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers to give, in order; when the script is spent the answer is IDOK.
    void Answer(int Result) { answers_.push_back(Result); }
    const std::vector<Asked>& Messages() const { return asked_; }

    // Answers for the forms run modally, in order: each may fill the form
    // in (it is shown meanwhile) and returns its modal result. When the script is spent the form
    // answers mrCancel, as if closed.
    using FormAnswer = std::function<int(TForm& Form)>;
    void AnswerForm(FormAnswer Answer) { forms_.push_back(std::move(Answer)); }
    // The forms run modally, by object name, in order.
    const std::vector<QString>& Forms() const { return formsShown_; }

    // Files to choose in the file dialogs, in order (empty: cancelled);
    // when the script is spent the dialog is cancelled.
    void AnswerFile(const QString& Path) { files_.push_back(Path); }
    const std::vector<TFileDialogRequest>& FileRequests() const { return fileRequests_; }

    // Colours to choose in the colour dialog, in order (nothing: cancelled);
    // when the script is spent the dialog is cancelled.
    void AnswerColour(std::optional<std::uint32_t> Colour) { colours_.push_back(Colour); }
    // The colour each colour dialog started from.
    const std::vector<std::uint32_t>& ColourRequests() const { return colourRequests_; }

    int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) override;
    int ShowModal(TForm* Form) override;
    QString OpenFileName(QWidget* Parent, const TFileDialogRequest& Request) override;
    QString SaveFileName(QWidget* Parent, const TFileDialogRequest& Request) override;
    std::optional<std::uint32_t> ChooseColour(QWidget* Parent, std::uint32_t Initial,
        std::array<std::uint32_t, 16>& Custom) override;

private:
    TDialogs* previous_;
    std::deque<int> answers_;
    std::vector<Asked> asked_;
    std::deque<FormAnswer> forms_;
    std::vector<QString> formsShown_;
    std::deque<QString> files_;
    std::vector<TFileDialogRequest> fileRequests_;
    std::deque<std::optional<std::uint32_t>> colours_;
    std::vector<std::uint32_t> colourRequests_;

    QString NextFile(const TFileDialogRequest& Request);
};
