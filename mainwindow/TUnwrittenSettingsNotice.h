#pragma once
// Tells the user which edits never reached the controller: writes the link
// lost before the controller confirmed them, and edits made while no
// controller answers, each by the name the user knows it by. An archive
// upload the link cut is told once, by the parts that may not be written.
// What one event or a run of edits found is told in one box, once the event
// has run its course.
#include "controller/TUnwrittenWrite.h"
#include "mainwindow/TUnwrittenWriteNames.h"

#include <QStringList>

#include <map>
#include <vector>

class TFrmGui;
class TSettingEditors;

class TUnwrittenSettingsNotice {
public:
    TUnwrittenSettingsNotice(TFrmGui& Gui, const TSettingEditors& Editors);

    // The writes were lost unconfirmed.
    void Lost(const std::vector<TUnwrittenWrite>& Writes);
    // An edit went into the image only: no controller answers.
    void NotSent(const TUnwrittenWrite& Write);
    // The link cut an archive upload off.
    void UploadBrokenOff();

private:
    void Add(int Key, const QStringList& Names);
    void Schedule();
    void Show();

    TFrmGui& FGui;
    TUnwrittenWriteNames FNames;
    // Message key: the names it tells, in the order met.
    std::map<int, QStringList> FPending;
    bool FUploadBrokenOff = false;
    bool FScheduled = false;
};
