#pragma once
#include <QString>

#include <functional>

class QObject;

// Opens a file, folder or link with the desktop's opener (xdg-open). The
// opener decides only after it has started which program takes the URL, and
// may run that program in its own process until it ends, so its answer comes
// later: it exits non-zero when nothing on the desktop can open the URL.
class TUrlOpener {
public:
    using TNotOpened = std::function<void()>;
    // False when there is no opener to start. Otherwise NotOpened (when given)
    // runs later, in the main thread, if the opener could not open the URL;
    // it never runs once Owner is gone.
    static bool Open(const QString& Url, QObject* Owner, TNotOpened NotOpened);
};
