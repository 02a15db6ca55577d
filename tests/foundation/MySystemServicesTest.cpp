/*
 * Checks the system services against the running platform: message texts, descriptors, the
 * monotonic counter, library loading and the critical section. Most expectations are fixed values,
 * but the counter and lock tests depend on real time and a second thread, so they are written to
 * hold under any scheduling.
 */
#include "foundation/MySystem.h"
#include "foundation/TCustomCriticalSection.h"
#include "foundation/TLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

using namespace MySystem;

TEST(MySystemFormatMessage, SystemTextsForErrorCodes)
{
    // As the port layer asks: from the system, inserts ignored, no line breaks.
    EXPECT_EQ(FormatMessageEx(0x13FF, nullptr, 5, 0), "Access is denied. ");
    EXPECT_EQ(FormatMessageEx(0x13FF, nullptr, 1167, 0x0409), "The device is not connected. ");
    // Without a width the text keeps its line end.
    EXPECT_EQ(FormatMessageEx(0x1000, nullptr, 2, 0), "The system cannot find the file specified.\r\n");
    // Each failure gives an empty text instead of an error. 0x03FF is 0x13FF without the 0x1000
    // bit, the one that asks for system texts.
    EXPECT_EQ(FormatMessageEx(0x13FF, nullptr, 0x7FFF0000, 0), ""); // no such message
    EXPECT_EQ(FormatMessageEx(0x03FF, nullptr, 5, 0), "");          // no system message asked for
    EXPECT_EQ(FormatMessageEx(0x13FF, nullptr, 5, 0x0415), "");     // no text in that language
}

TEST(MySystemHandles, OpenDescriptorsAreValid)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_TRUE(IsHandleValid(fds[0]));
    close(fds[0]);
    close(fds[1]);
    // The number stays unused because nothing is opened between the close and this check.
    EXPECT_FALSE(IsHandleValid(fds[0]));
    EXPECT_FALSE(IsHandleValid(-1));
}

TEST(MySystemCounter, ScalesTheMonotonicCounterTo100NanosecondUnits)
{
    const TSystemCounter& counter = StaticCounter();
    ASSERT_EQ(counter.Frequency(), 1'000'000'000u);
    EXPECT_EQ(counter.SecondsPerTick(), 1e-9L);
    EXPECT_EQ(SystemCounter().UnitsPerSecond, 10'000'000.0L);
    // One tick is a nanosecond, so the factor is 0.01 units of 100 ns per tick.
    EXPECT_EQ(SystemCounter().Factor, 10'000'000.0L / 1'000'000'000.0L);
    const std::int64_t first = counter.Read();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::int64_t second = counter.Read();
    // 2 ms are 2,000,000 ticks. sleep_for may take longer but not less, so only a lower bound is
    // tested.
    EXPECT_GE(second - first, 2'000'000);
    // hardware_concurrency may return 0 when the count is unknown; the count is then taken as 1,
    // giving 256.
    EXPECT_EQ(DefaultSpinCount(), std::max(1u, std::thread::hardware_concurrency()) * 256u);
}

TEST(MySystemLibrary, LooksUpSymbolsOfALoadedLibrary)
{
    TLibrary libc("libc.so.6");
    ASSERT_NE(libc.Handle(), nullptr);
    const auto length = reinterpret_cast<std::size_t (*)(const char*)>(libc.GetProcAddress("strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("abc"), 3u);
    EXPECT_EQ(libc.GetProcAddress("no_such_symbol_here"), nullptr);
    EXPECT_EQ(libc.GetProcAddress(nullptr), nullptr);

    TLibrary missing("libno-such-library.so");
    EXPECT_EQ(missing.Handle(), nullptr);
    EXPECT_EQ(missing.GetProcAddress("strlen"), nullptr);
    EXPECT_EQ(TLibrary("").Handle(), nullptr);
}

TEST(MySystemCriticalSection, ReentrantForItsOwnerExclusiveForOthers)
{
    TCustomCriticalSection section(DefaultSpinCount(), TCustomCriticalSection::DynamicSpin);
    EXPECT_EQ(section.SpinCount(), DefaultSpinCount());
    EXPECT_EQ(TCustomCriticalSection(4000, 0).SpinCount(), 4000u);

    section.Enter();
    section.Enter(); // the owner enters again without blocking
    // Steps of the owner: the other thread notes the step it entered at.
    std::atomic<int> step = 0;
    std::atomic<bool> trying = false;
    // -1 stands for "never entered", 0 for entering before the owner's last step and 1 for
    // entering after it.
    std::atomic<int> enteredAt = -1;
    std::thread other([&] {
        trying = true;
        std::lock_guard lock(section);
        enteredAt = step.load();
    });
    // Gives back one of two entries, so the section must stay closed to the other thread.
    section.Leave();
    while (!trying)
        std::this_thread::yield();
    step = 1; // still held once
    // step is set before this call, so a thread admitted by it reads 1.
    section.Leave();
    // Joining first makes enteredAt final and ends the thread before the section it uses is
    // destroyed.
    other.join();
    EXPECT_EQ(enteredAt, 1) << "the other thread entered while the owner still held the section";
}
