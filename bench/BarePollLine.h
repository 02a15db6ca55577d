#pragma once
// The least a program can spend on a line: the same writes at the same
// moments after the start, and every byte the line carries back read as soon
// as it comes, by a bare poll() loop on the raw terminal.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

class BarePollLine {
public:
    using Clock = std::chrono::steady_clock;

    struct TWrite {
        Clock::duration At; // after the start
        QByteArray Bytes;
    };

    explicit BarePollLine(const QString& Path)
        : FFd(::open(Path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        termios settings{};
        if (FFd >= 0 && ::tcgetattr(FFd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(FFd, TCSANOW, &settings);
        }
    }
    ~BarePollLine()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    BarePollLine(const BarePollLine&) = delete;
    BarePollLine& operator=(const BarePollLine&) = delete;

    bool Valid() const { return FFd >= 0; }

    // Plays Writes for Window; the number of bytes read.
    long Replay(const std::vector<TWrite>& Writes, Clock::duration Window)
    {
        const Clock::time_point start = Clock::now(), end = start + Window;
        long received = 0;
        std::size_t next = 0;
        for (;;) {
            const Clock::time_point now = Clock::now();
            for (; next < Writes.size() && start + Writes[next].At <= now; ++next)
                WriteAll(Writes[next].Bytes);
            if (now >= end)
                return received;
            const Clock::time_point due = next < Writes.size() ? std::min(end, start + Writes[next].At) : end;
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now).count();
            const timespec wait{ static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000) };
            pollfd fd{ FFd, POLLIN, 0 };
            if (::ppoll(&fd, 1, &wait, nullptr) <= 0)
                continue;
            if (fd.revents & POLLIN)
                received += ReadAll();
            else if (fd.revents & (POLLHUP | POLLERR | POLLNVAL))
                return received; // the line is gone
        }
    }

private:
    long ReadAll()
    {
        char bytes[4096];
        long total = 0;
        for (;;) {
            const ssize_t n = ::read(FFd, bytes, sizeof bytes);
            if (n > 0)
                total += n;
            else if (n == 0 || errno != EINTR)
                return total;
        }
    }
    void WriteAll(const QByteArray& Bytes)
    {
        qsizetype done = 0;
        while (done < Bytes.size()) {
            const ssize_t n = ::write(FFd, Bytes.constData() + done, static_cast<size_t>(Bytes.size() - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && errno == EAGAIN) {
                pollfd fd{ FFd, POLLOUT, 0 };
                ::poll(&fd, 1, 100);
            } else if (n < 0 && errno != EINTR) {
                return;
            }
        }
    }

    int FFd;
};
