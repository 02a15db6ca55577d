/*
 * Tracks one request at a time from its write to its reply or loss. Sent arms the echo and the
 * wait, MayBeReply uses up the echo, and ReplyLost turns a wait into a quiet time that QuietWait
 * makes later requests respect. RepeatsFrame stands apart and uses none of this state.
 */
#include "link/TReplyGuard.h"

#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketHeader2_t_.h"

#include <algorithm>

void TReplyGuard::Sent(std::int64_t Now, bool Awaited, std::uint8_t Protocol, std::uint16_t Echo)
{
    // Writes that await nothing leave the time alone, as QuietWait measures a retry's gap from the
    // last awaited request.
    if (Awaited)
        FSentAt = Now;
    FAwaited = Awaited;
    FEchoProtocol = Protocol;
    FEcho = Awaited ? Echo : TMorvReplySlots::EmptySlot;
}

bool TReplyGuard::MayBeReply(std::uint8_t Protocol, std::uint16_t Identity)
{
    if (FEcho == TMorvReplySlots::EmptySlot)
        return true;
    // The echo is used up here but still answers false; only packets after it may settle the
    // reply.
    if (Protocol == FEchoProtocol && Identity == FEcho)
        FEcho = TMorvReplySlots::EmptySlot;
    return false;
}

void TReplyGuard::ReplyLost(std::int64_t Now, std::int64_t Quiet, const QByteArray& Request)
{
    if (!FAwaited)
        return;
    // Cleared so that one request is counted as lost only once, however often this is called.
    FAwaited = false;
    FQuiet = Quiet;
    FQuietFrom = Now;
    FLost = Request;
}

std::int64_t TReplyGuard::QuietWait(std::int64_t Now, const QByteArray& Next)
{
    // A retry asks what the lost request asked: a late reply to that one
    // answers it too. The quiet stays owed by the request after it, which
    // a second reply could still meet: the retry's own, as far behind the
    // last bytes heard as the retry went behind the lost request.
    if (FQuiet == 0)
        return 0;
    if (Next == FLost) {
        // This must run before the retry's own Sent, which moves FSentAt.
        FRetryGap = std::max(FRetryGap, Now - FSentAt);
        return 0;
    }
    // With FQuietFrom 1000, FLastArrival 900, FRetryGap 200 and FQuiet 500, the wait ends at 1100
    // + 500 = 1600; at 1300, 300 are left.
    const std::int64_t left = std::max(FQuietFrom, FLastArrival + FRetryGap) + FQuiet - Now;
    if (left > 0)
        return left;
    FQuiet = 0;
    FLost.clear();
    FRetryGap = 0;
    return 0;
}

bool TReplyGuard::RepeatsFrame(const std::uint8_t* Pending, std::size_t PendingSize, const std::uint8_t* Arrived,
    std::size_t ArrivedSize, TMorvPacketTypeSet Types)
{
    if (PendingSize == 0 || ArrivedSize == 0)
        return false;
    const auto* pending1 = reinterpret_cast<const MorvPacketHeader1_t_*>(Pending);
    const auto* arrived1 = reinterpret_cast<const MorvPacketHeader1_t_*>(Arrived);
    unsigned length = 0;
    // Both sizes are checked before a header field is read. A pending frame that already has its
    // stated length is complete, so it is not a cut one.
    if (Types.Contains(mptProtocol1) && PendingSize >= MorvPacketHeader1_t_::DataOffset
        && ArrivedSize >= MorvPacketHeader1_t_::DataOffset && pending1->Identity() == arrived1->Identity()
        && PendingSize < pending1->GetPacketLength()
        && arrived1->IsPacketExpected(&length, nullptr, static_cast<unsigned>(ArrivedSize), ProgModeAny)
        && pending1->IsPacketExpected(&length, nullptr, static_cast<unsigned>(PendingSize), ProgModeAny))
        return true;
    const auto* pending2 = reinterpret_cast<const MorvPacketHeader2_t_*>(Pending);
    const auto* arrived2 = reinterpret_cast<const MorvPacketHeader2_t_*>(Arrived);
    return Types.Contains(mptProtocol2) && PendingSize >= MorvPacketHeader2_t_::DataOffset
        && ArrivedSize >= MorvPacketHeader2_t_::DataOffset && pending2->Identity() == arrived2->Identity()
        && PendingSize < pending2->GetPacketLength()
        && arrived2->IsPacketExpected(&length, nullptr, static_cast<unsigned>(ArrivedSize), ProgModeAny)
        && pending2->IsPacketExpected(&length, nullptr, static_cast<unsigned>(PendingSize), ProgModeAny);
}

void TReplyGuard::Reset()
{
    // The stored times may stay: without a quiet time owed, QuietWait returns before reading them.
    FAwaited = false;
    FEcho = TMorvReplySlots::EmptySlot;
    FQuiet = 0;
    FLost.clear();
    FRetryGap = 0;
}
