#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM (as `systemctl poweroff` or a session's end sends it) handed to
// the main thread: the signal handler only writes to a pipe, whose reading
// end the event loop watches. While no handler is set, the signal ends the
// process as it would without this object.
class TTermSignal : public QObject {
public:
    // The process's one watcher; its signal handler is installed on first use.
    static TTermSignal& Instance();
    void SetHandler(std::function<void()> Handler) { FHandler = std::move(Handler); }

private:
    TTermSignal();
    void Arrived();

    std::function<void()> FHandler;
    QSocketNotifier* FNotifier = nullptr;
};
