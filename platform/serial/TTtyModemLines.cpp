#include "platform/serial/TTtyModemLines.h"

#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>

namespace {

int WakeSignal()
{
    static const int number = [] {
        const int signal = SIGRTMAX - 3;
        struct sigaction action = {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no restart: the blocked call ends with EINTR
        ::sigaction(signal, &action, nullptr);
        return signal;
    }();
    return number;
}

} // namespace

TTtyModemLines::TTtyModemLines(int Fd) : FFd(Fd)
{
}

TTtyModemLines::~TTtyModemLines()
{
    if (!FThread.joinable())
        return;
    FStop = true;
    std::unique_lock lock(FMutex);
    // A signal that comes just before the thread enters the wait is lost:
    // send again until it has ended.
    while (FRunning) {
        ::pthread_kill(FThread.native_handle(), WakeSignal());
        FEnded.wait_for(lock, std::chrono::milliseconds(10));
    }
    lock.unlock();
    FThread.join();
}

bool TTtyModemLines::Get(int& Lines)
{
    return ::ioctl(FFd, TIOCMGET, &Lines) == 0;
}

void TTtyModemLines::Watch(std::function<void()> Changed)
{
    WakeSignal();
    FRunning = true;
    FThread = std::thread(&TTtyModemLines::Run, this, std::move(Changed));
}

void TTtyModemLines::Run(std::function<void()> Changed)
{
    while (!FStop) {
        if (::ioctl(FFd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CD) == 0)
            Changed();
        else if (errno != EINTR)
            break; // a device without the wait, or one that went away
    }
    std::lock_guard lock(FMutex);
    FRunning = false;
    FEnded.notify_all();
}
