/*
 * Checks that KeepRecording stores the given count of bytes up to ScopeBufferSize, stores none for
 * a negative count or a null pointer, and replaces the recording held before.
 */
#include "controller/TControllerImages.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(ControllerImages, ARecordingIsKeptAsLongAsItIsUpToTheBuffer)
{
    const std::int64_t full = TControllerImages::ScopeBufferSize;
    // Three bytes beyond the buffer, so the case that asks for full + 3 has real data behind its
    // count.
    std::vector<std::uint8_t> recording(static_cast<std::size_t>(full) + 3);
    std::iota(recording.begin(), recording.end(), 1);
    const struct {
        const char* what;
        const std::uint8_t* data;
        std::int64_t count;
        std::size_t kept;
        // clang-format off
    } cases[] = {
        { "a short recording", recording.data(), 1280, 1280 },
        { "a full buffer", recording.data(), full, TControllerImages::ScopeBufferSize },
        { "more than the buffer holds", recording.data(), full + 3, TControllerImages::ScopeBufferSize },
        { "a negative count", recording.data(), -5, 0 },
        { "no data", nullptr, 1280, 0 },
    };
    // clang-format on
    for (const auto& c : cases) {
        TControllerImages images;
        EXPECT_TRUE(images.ScopeBuffer.empty()) << c.what << ": nothing is held before a recording";
        // An older recording of other content; the cases that keep nothing would otherwise pass on
        // a buffer that was empty anyway.
        images.ScopeBuffer.assign(4096, 0x77);
        EXPECT_EQ(images.KeepRecording(c.data, c.count), c.kept) << c.what;
        ASSERT_EQ(images.ScopeBuffer.size(), c.kept) << c.what << ": the old recording is gone";
        EXPECT_TRUE(std::equal(images.ScopeBuffer.begin(), images.ScopeBuffer.end(), recording.begin())) << c.what;
    }
}
