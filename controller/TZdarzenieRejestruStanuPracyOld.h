#pragma once
// One entry of the older operating-state log, as archives of layout 0 hold
// it: two texts.
#include <QString>

struct TZdarzenieRejestruStanuPracyOld {
    QString First;
    QString Second;

    bool operator==(const TZdarzenieRejestruStanuPracyOld&) const = default;
};
