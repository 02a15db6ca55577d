#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// An auto-reset event over an eventfd: Set makes it signalled, a wait that
// returns it consumes the signal. Any thread may set it; waits block in
// poll(), so a waiting thread uses no processor time.
class TSignal {
public:
    explicit TSignal(bool InitiallySet = false);
    ~TSignal();
    TSignal(const TSignal&) = delete;
    TSignal& operator=(const TSignal&) = delete;

    bool Valid() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    void Set();
    void Reset();

    static constexpr std::uint32_t Infinite = 0xFFFFFFFF;
    static constexpr std::uint32_t TimedOut = 258;
    static constexpr std::uint32_t Failed = 0xFFFFFFFF;

    // Called when one of the extra descriptors is ready: does the work they
    // announce and returns how many milliseconds the wait may still last at
    // most before it must be called again (Infinite for no limit).
    using TService = std::function<std::uint32_t()>;

    // Waits until one of the signals is set and returns the lowest index of
    // those set, consuming that one; TimedOut after Milliseconds; Failed
    // when the system refuses the wait. Extra descriptors are watched for
    // input: when one is ready (and once before the first wait), Service
    // runs.
    static std::uint32_t WaitAny(TSignal* const* Signals, std::size_t Count, std::uint32_t Milliseconds,
        const int* Extra = nullptr, std::size_t ExtraCount = 0, const TService& Service = {});

private:
    int fd_ = -1;
};
