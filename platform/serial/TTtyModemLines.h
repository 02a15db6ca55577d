#pragma once
#include "platform/serial/TModemLines.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The modem lines of a tty: TIOCMGET, and a thread that waits in
// TIOCMIWAIT. The wait knows no other wake-up, so the destructor ends it
// with a signal whose handler does nothing.
class TTtyModemLines : public TModemLines {
public:
    explicit TTtyModemLines(int Fd);
    ~TTtyModemLines() override;

    bool Get(int& Lines) override;
    void Watch(std::function<void()> Changed) override;

private:
    void Run(std::function<void()> Changed);

    const int FFd;
    std::atomic<bool> FStop{ false };
    std::mutex FMutex;
    std::condition_variable FEnded;
    bool FRunning = false;
    std::thread FThread;
};
