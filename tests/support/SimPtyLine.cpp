#include "tests/support/SimPtyLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

SimPtyLine::SimPtyLine(std::uint32_t BaudRate, int BitsPerByte)
    : heldSlave_(pty_.Valid() ? ::open(pty_.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1)
    , stopFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , resumeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , charTime_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::nanoseconds(1'000'000'000LL * BitsPerByte / (BaudRate ? BaudRate : 1))))
{
    if (Valid())
        thread_ = std::thread(&SimPtyLine::Run, this);
}

SimPtyLine::~SimPtyLine()
{
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0)
        ::close(stopFd_);
    if (resumeFd_ >= 0)
        ::close(resumeFd_);
    if (heldSlave_ >= 0)
        ::close(heldSlave_);
}

void SimPtyLine::WithController(const std::function<void(SimController&)>& Use)
{
    std::lock_guard lock(mutex_);
    Use(controller_);
}

std::size_t SimPtyLine::RequestCount()
{
    std::lock_guard lock(mutex_);
    return controller_.Requests.size();
}

std::vector<double> SimPtyLine::Gaps()
{
    std::lock_guard lock(mutex_);
    return gaps_;
}

std::vector<double> SimPtyLine::AnswerSpans()
{
    std::lock_guard lock(mutex_);
    return answerSpans_;
}

void SimPtyLine::Stop()
{
    std::lock_guard lock(mutex_);
    if (stopped_)
        return;
    stopped_ = true;
    stoppedAt_ = Clock::now();
}

void SimPtyLine::Resume()
{
    {
        std::lock_guard lock(mutex_);
        if (!stopped_)
            return;
        stopped_ = false;
        // What was on its way goes on where it stopped.
        const Clock::duration pause = Clock::now() - stoppedAt_;
        for (Scheduled& scheduled : out_)
            scheduled.FirstDue += pause;
        lineFree_ += pause;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(resumeFd_, &one, sizeof one);
}

int SimPtyLine::Backlog()
{
    int waiting = 0;
    return ::ioctl(pty_.Master(), FIONREAD, &waiting) == 0 ? waiting : 0;
}

bool SimPtyLine::HungUp()
{
    std::lock_guard lock(mutex_);
    return hungUp_;
}

void SimPtyLine::Run()
{
    // The line stands for hardware that keeps its pace however busy the
    // machine is: a byte held back by the scheduler would be a gap inside a
    // frame, which the program rightly takes for a broken reply. Where the
    // system allows it, this thread runs before ordinary ones; it sleeps
    // between bytes, so it takes no more time than before.
    sched_param priority{};
    priority.sched_priority = ::sched_get_priority_min(SCHED_FIFO);
    ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &priority);
    for (;;) {
        long long timeoutNs = -1;
        bool stopped = false;
        {
            std::lock_guard lock(mutex_);
            const Clock::time_point now = Clock::now();
            stopped = stopped_;
            if (!stopped)
                SendDue(now);
            if (!out_.empty() && !stopped) {
                const Scheduled& head = out_.front();
                const Clock::time_point due = head.FirstDue + charTime_ * head.Sent;
                timeoutNs
                    = std::max<long long>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(due - now).count());
            }
            if (hungUp_)
                return;
        }
        // Stopped, the line's own end is not watched at all: a hang-up
        // would wake the thread over and over.
        pollfd fds[3]
            = { { stopped ? -1 : pty_.Master(), POLLIN, 0 }, { stopFd_, POLLIN, 0 }, { resumeFd_, POLLIN, 0 } };
        timespec wait{ timeoutNs / 1'000'000'000, timeoutNs % 1'000'000'000 };
        const int ready = ::ppoll(fds, 3, timeoutNs < 0 ? nullptr : &wait, nullptr);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (fds[2].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(resumeFd_, &count, sizeof count);
            continue;
        }
        if (fds[0].revents & POLLIN) {
            std::lock_guard lock(mutex_);
            TakeInput(Clock::now());
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // The program has closed its end: wait for it to come back.
            timespec pause{ 0, 5'000'000 };
            ::nanosleep(&pause, nullptr);
        }
    }
}

// Under the lock.
void SimPtyLine::TakeInput(Clock::time_point Now)
{
    char bytes[4096];
    const ssize_t n = ::read(pty_.Master(), bytes, sizeof bytes);
    if (n <= 0)
        return;
    if (sentSinceInput_ && Drained())
        gaps_.push_back(std::chrono::duration<double, std::milli>(Now - lastSent_).count());
    sentSinceInput_ = false;
    controller_.Receive(QByteArray(bytes, n));
    // The request's own bytes take their time on the line; the echo comes
    // back at that pace, and answers follow.
    Clock::time_point start = std::max(Now, lineFree_);
    bool answered = false;
    for (SimLineChunk& chunk : controller_.TakeChunks()) {
        start += std::chrono::milliseconds(chunk.DelayMs);
        if (chunk.Bytes.isEmpty())
            continue;
        const qsizetype size = chunk.Bytes.size();
        out_.push_back({ std::move(chunk.Bytes), start + charTime_, 0 });
        start += charTime_ * size;
        answered = true;
    }
    lineFree_ = start;
    if (answered)
        answerSpans_.push_back(std::chrono::duration<double, std::milli>(start - Now).count());
    if (controller_.Faults().Vanished() && out_.empty()) {
        pty_.CloseMaster();
        hungUp_ = true;
    }
}

// Under the lock: every byte whose time has come goes out.
void SimPtyLine::SendDue(Clock::time_point Now)
{
    while (!out_.empty()) {
        Scheduled& head = out_.front();
        if (head.FirstDue > Now)
            return;
        const auto elapsed = Now - head.FirstDue;
        const qsizetype due = std::min<qsizetype>(head.Bytes.size(), elapsed / charTime_ + 1);
        if (due > head.Sent) {
            if (!pty_.Write(head.Bytes.mid(head.Sent, due - head.Sent)))
                return;
            head.Sent = due;
            lastSent_ = Now;
            sentSinceInput_ = true;
        }
        if (head.Sent < head.Bytes.size())
            return;
        out_.erase(out_.begin());
    }
    if (controller_.Faults().Vanished()) {
        pty_.CloseMaster();
        hungUp_ = true;
    }
}
