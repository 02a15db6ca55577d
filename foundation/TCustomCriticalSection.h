#pragma once
#include <cstdint>
#include <mutex>

namespace MySystem {

// A lock that the thread holding it may enter again (each Enter needs its
// Leave). The spin count is kept as given; waiting threads sleep rather
// than spin. lock/unlock let std::lock_guard hold it for a scope.
class TCustomCriticalSection {
public:
    // The flag by which the caller's spin count is used from the start.
    static constexpr std::uint32_t DynamicSpin = 0x02000000;

    // The flags only choose the count a spinning lock would start with before
    // taking SpinCount; as this lock does not spin, they change nothing.
    TCustomCriticalSection(std::uint32_t SpinCount, std::uint32_t /*Flags*/) : spinCount_(SpinCount) {}
    virtual ~TCustomCriticalSection() = default;
    TCustomCriticalSection(const TCustomCriticalSection&) = delete;
    TCustomCriticalSection& operator=(const TCustomCriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    void lock() { Enter(); }
    void unlock() { Leave(); }

    std::uint32_t SpinCount() const { return spinCount_; }

private:
    std::recursive_mutex mutex_;
    std::uint32_t spinCount_;
};

} // namespace MySystem
