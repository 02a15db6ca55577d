#pragma once
#include "platform/vcl/Exception.h"

// A settings or recording archive that cannot be used, with the reason and
// how far the reading got, which decides what the loader reports.
class EArchiveError : public Exception {
public:
    enum TStage {
        Unopened,    // no archive could be opened at all
        Rejected,    // an archive, but its members cannot be used
        NewerLayout, // written by a newer program
        WriteFailed, // the file could not be written
    };
    EArchiveError(TStage Stage, const QString& Message) : Exception(Message), stage_(Stage) {}
    TStage Stage() const { return stage_; }

private:
    TStage stage_;
};
