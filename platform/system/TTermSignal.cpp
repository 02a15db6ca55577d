/*
 * Carries SIGTERM from the signal handler through a pipe to the event loop, where Arrived calls
 * the set handler or ends the process.
 */
#include "platform/system/TTermSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int Pipe[2] = { -1, -1 };

extern "C" void OnTerm(int)
{
    // Only async-signal-safe calls may stand here; if the pipe is full, the lost byte does not
    // matter, as others already wait.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(Pipe[1], &byte, 1);
}

} // namespace

TTermSignal& TTermSignal::Instance()
{
    static TTermSignal* instance = new TTermSignal;
    return *instance;
}

TTermSignal::TTermSignal()
{
    if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Arrived(); });
    struct sigaction action = {};
    action.sa_handler = OnTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void TTermSignal::Arrived()
{
    char bytes[16];
    // Emptied first, so several signals in quick succession may end in one call.
    while (::read(Pipe[0], bytes, sizeof bytes) > 0) {}
    if (FHandler) {
        FHandler();
        return;
    }
    ::signal(SIGTERM, SIG_DFL);
    ::raise(SIGTERM);
}
