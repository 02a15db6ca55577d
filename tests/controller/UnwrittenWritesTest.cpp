// The bookings of unconfirmed writes follow the packets they went in: an
// answer confirms every write its packet carried, also one that names no
// place, and only that packet's.
#include "controller/TUnwrittenWrites.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::uint8_t Context = 2, Message = 0x8F;

TUnwrittenWrite Edit(std::uint32_t Offset)
{
    return { TUnwrittenWrite::SettingsArea, Offset, 1, false, { QStringLiteral("edit") } };
}

TEST(UnwrittenWrites, AnAnswerConfirmsEveryWriteItsPacketCarried)
{
    const struct {
        const char* name;
        std::optional<std::uint32_t> answered;
    } cases[] = { { "an answer naming its place", 196 }, { "an answer naming no place", std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUnwrittenWrites writes;
        // Up goes out and is answered; Down is queued, and Up again merges
        // into Down's packet; that packet is answered.
        writes.Written(Context, Message, 196, Edit(196), true, false);
        writes.Confirmed(Context, Message, c.answered);
        writes.Written(Context, Message, 196, Edit(196), true, false);
        writes.Written(Context, Message, 196, Edit(196), true, true);
        writes.Confirmed(Context, Message, c.answered);
        EXPECT_FALSE(writes.Lose()) << "the device holds what the editor shows";
    }
}

TEST(UnwrittenWrites, AnAnswerLeavesTheWriteQueuedBehindItsPacketAwaited)
{
    TUnwrittenWrites writes;
    writes.Written(Context, Message, 196, Edit(196), true, false);
    // Queued while the first was in flight: a packet of its own.
    writes.Written(Context, Message, 196, Edit(196), true, false);
    writes.Confirmed(Context, Message, 196);
    EXPECT_TRUE(writes.Lose());
    EXPECT_EQ(writes.TakeLost(), std::vector<TUnwrittenWrite>{ Edit(196) });
}

TEST(UnwrittenWrites, TheModelsOwnWritesAreNeverTold)
{
    TUnwrittenWrites writes;
    writes.Written(Context, Message, 40, Edit(40), false, false);
    EXPECT_FALSE(writes.Lose());
    EXPECT_TRUE(writes.TakeLost().empty());
}

} // namespace
