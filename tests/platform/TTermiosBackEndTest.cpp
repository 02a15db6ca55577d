// The termios back-end's modem lines, with a line source the test moves: a
// pseudo-terminal has none of its own.
#include "platform/serial/TTermiosBackEnd.h"
#include "tests/support/PtyPair.h"

#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/ioctl.h>

using namespace Win32;

namespace {

// Lines the test sets; each change is announced as a driver would.
class FakeModemLines : public TModemLines {
public:
    struct TShared {
        std::mutex mutex;
        int lines = 0;
        int looks = 0;
        std::function<void()> changed;
        bool gone = false;
    };

    explicit FakeModemLines(std::shared_ptr<TShared> Shared) : shared_(std::move(Shared)) {}
    ~FakeModemLines() override
    {
        std::lock_guard lock(shared_->mutex);
        shared_->changed = nullptr;
        shared_->gone = true;
    }
    bool Get(int& Lines) override
    {
        std::lock_guard lock(shared_->mutex);
        Lines = shared_->lines;
        ++shared_->looks;
        return true;
    }
    void Watch(std::function<void()> Changed) override
    {
        std::lock_guard lock(shared_->mutex);
        shared_->changed = std::move(Changed);
    }

private:
    std::shared_ptr<TShared> shared_;
};

int Looks(FakeModemLines::TShared& Shared)
{
    std::lock_guard lock(Shared.mutex);
    return Shared.looks;
}

void SetLines(FakeModemLines::TShared& Shared, int Lines)
{
    std::lock_guard lock(Shared.mutex);
    Shared.lines = Lines;
    if (Shared.changed)
        Shared.changed();
}

} // namespace

TEST(TTermiosBackEnd, AModemLineChangeOnAnIdleLineEndsTheEventWaitAtOnce)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    auto shared = std::make_shared<FakeModemLines::TShared>();
    shared->lines = TIOCM_DSR;
    TTermiosBackEnd device([&](int) { return std::make_unique<FakeModemLines>(shared); });
    ASSERT_EQ(device.Open(pty.SlavePath()), ERROR_SUCCESS);

    const struct {
        int lines;
        std::uint32_t events;
        std::uint32_t modem;
    } steps[] = {
        { TIOCM_DSR | TIOCM_CTS, EV_CTS, MS_DSR_ON | MS_CTS_ON },
        { TIOCM_CTS | TIOCM_CD | TIOCM_RI, EV_DSR | EV_RLSD | EV_RING, MS_CTS_ON | MS_RLSD_ON | MS_RING_ON },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.lines);
        // Idle far longer than the test waits: only the change can end it.
        const int looked = Looks(*shared);
        auto wait = std::async(std::launch::async, [&] {
            std::uint32_t events = 0;
            const std::uint32_t result = device.WaitEvent(EV_CTS | EV_DSR | EV_RLSD | EV_RING, 600000, events);
            return std::make_pair(result, events);
        });
        // The wait has looked at the lines before they change.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Looks(*shared) > looked; }, 10000));
        SetLines(*shared, step.lines);
        const bool ended = QTest::qWaitFor(
            [&] { return wait.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
        if (!ended)
            device.Abort();
        const auto [result, events] = wait.get();
        ASSERT_TRUE(ended);
        EXPECT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(events, step.events);
        std::uint32_t modem = 0;
        EXPECT_EQ(device.ModemLines(modem), ERROR_SUCCESS);
        EXPECT_EQ(modem, step.modem);
    }
    // Closing lets the source go before the device does.
    EXPECT_EQ(device.Close(), ERROR_SUCCESS);
    EXPECT_TRUE(shared->gone);
}
