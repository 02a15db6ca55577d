#pragma once
// Tells the user which edits never reached the controller: writes the link
// lost before the controller confirmed them, and edits refused while no
// controller answers, each by the name the write carries. An archive
// upload the link cut is told once, by the parts that may not be written.
// What one event or a run of edits found is told in one box, once the event
// has run its course.
#include "controller/TUnwrittenWrite.h"

#include <QStringList>

#include <map>
#include <vector>

class TFrmGui;

class TUnwrittenSettingsNotice {
public:
    explicit TUnwrittenSettingsNotice(TFrmGui& Gui);

    // The writes were lost unconfirmed.
    void Lost(const std::vector<TUnwrittenWrite>& Writes);
    // The edits went into the image only: no controller answers.
    void NotSent(const std::vector<TUnwrittenWrite>& Writes);
    // The link cut an archive upload off.
    void UploadBrokenOff();

private:
    QStringList Names(const TUnwrittenWrite& Write) const;
    void Add(int Key, const QStringList& Names);
    void Schedule();
    void Show();

    TFrmGui& FGui;
    // Message key: the names it tells, in the order met.
    std::map<int, QStringList> FPending;
    bool FUploadBrokenOff = false;
    bool FScheduled = false;
};
