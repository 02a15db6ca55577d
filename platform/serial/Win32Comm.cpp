/*
 * Adds a time-out to a start time, capping the result at the clock's last moment.
 */
#include "platform/serial/Win32Comm.h"

namespace Win32 {

std::chrono::steady_clock::time_point TimeOutEnd(std::chrono::steady_clock::time_point Start,
    std::uint64_t Milliseconds)
{
    using namespace std::chrono;
    const auto room = duration_cast<milliseconds>(steady_clock::time_point::max() - Start).count();
    // Checked before adding, since the sum could overflow the clock's signed count.
    if (Milliseconds >= static_cast<std::uint64_t>(room))
        return steady_clock::time_point::max();
    return Start + milliseconds(Milliseconds);
}

} // namespace Win32
