#pragma once
// Tells the user which settings never reached the controller: writes the
// link lost before the controller confirmed them, and edits made while no
// controller answers. What one event or a run of edits found is told in one
// box, once the event has run its course.
#include <map>
#include <set>
#include <vector>

class TFrmGui;
class TSettingEditors;

class TUnwrittenSettingsNotice {
public:
    TUnwrittenSettingsNotice(TFrmGui& Gui, const TSettingEditors& Editors);

    // The writes of Addresses were lost unconfirmed.
    void Lost(const std::vector<int>& Addresses);
    // An edit of Address went into the image only: no controller answers.
    void NotSent(int Address);

private:
    void Add(int Key, int Address);
    void Show();

    TFrmGui& FGui;
    const TSettingEditors& FEditors;
    // Message key: the addresses it names.
    std::map<int, std::set<int>> FPending;
    bool FScheduled = false;
};
