#pragma once
#include "platform/vcl/TDialogs.h"

#include <QString>
#include <deque>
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

    int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) override;

private:
    TDialogs* previous_;
    std::deque<int> answers_;
    std::vector<Asked> asked_;
};
