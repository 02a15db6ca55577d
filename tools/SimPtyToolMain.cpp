// pelm-sim-pty: the simulated controller of a believable car, with its
// engine idling, an OBD module and a switch panel, behind a paced
// pseudo-terminal that the program opens as its serial port. Prints the
// terminal's path and serves until SIGINT or SIGTERM.
#include "tests/support/SimController.h"
#include "tests/support/SimPtyLine.h"
#include "tests/support/car/SimWholeCar.h"
#include "tools/SimPtyOptions.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

void Print(std::FILE* Stream, const QString& Text)
{
    std::fputs(Text.toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
}

// Waits for one of Signals until Deadline; true when one came.
bool SignalBefore(const sigset_t& Signals, Clock::time_point Deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(Deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        const timespec wait{ static_cast<time_t>(left.count() / 1'000'000'000),
            static_cast<long>(left.count() % 1'000'000'000) };
        if (sigtimedwait(&Signals, nullptr, &wait) > 0)
            return true;
        if (errno != EINTR && errno != EAGAIN)
            return true;
    }
}

// The signals that stop the tool.
sigset_t StopSignals()
{
    sigset_t signalSet;
    sigemptyset(&signalSet);
    sigaddset(&signalSet, SIGINT);
    sigaddset(&signalSet, SIGTERM);
    return signalSet;
}

// The faults strike at their times, until a stop signal comes.
void ServeUntilSignal(SimPtyLine& Line, const std::vector<SimPtyOptions::TTimedFault>& Faults)
{
    const sigset_t stopSignals = StopSignals();
    const Clock::time_point start = Clock::now();
    for (const SimPtyOptions::TTimedFault& timed : Faults) {
        if (SignalBefore(stopSignals, start + timed.At))
            return;
        Line.WithController([&](SimController& c) { c.Faults().Next(timed.Fault); });
        Print(stderr,
            timed.Fault == SimFaultScript::TFault::Silent
                ? QStringLiteral("pelm-sim-pty: the controller falls silent\n")
                : QStringLiteral("pelm-sim-pty: the line vanishes halfway through the next reply\n"));
    }
    int taken = 0;
    sigwait(&stopSignals, &taken);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    SimPtyOptions options;
    if (!options.Parse(arguments)) {
        Print(stderr, QStringLiteral("pelm-sim-pty: %1\nTry pelm-sim-pty --help.\n").arg(options.Error));
        return 2;
    }
    if (options.Help) {
        Print(stdout, SimPtyOptions::Usage());
        return 0;
    }

    // Blocked before the line's thread starts, which inherits the mask: the
    // signals wait for the main thread to take them.
    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimWholeCar car;
    SimPtyLine line(options.BaudRate);
    if (!line.Valid()) {
        Print(stderr, QStringLiteral("pelm-sim-pty: no pseudo-terminal could be opened\n"));
        return 1;
    }
    line.WithController([&](SimController& c) {
        car.Fit(c, options.DigitalPanel);
        options.ApplyTo(c.Faults());
        c.Faults().Seed(std::random_device{}());
    });
    Print(stdout, line.SlavePath() + u'\n');
    ServeUntilSignal(line, options.TimedFaults);
    return 0;
}
