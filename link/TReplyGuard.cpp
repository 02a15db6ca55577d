#include "link/TReplyGuard.h"

#include <algorithm>

void TReplyGuard::Sent(bool Awaited, std::uint8_t Protocol, std::uint16_t Echo)
{
    FAwaited = Awaited;
    FEchoProtocol = Protocol;
    FEcho = Awaited ? Echo : TMorvReplySlots::EmptySlot;
}

bool TReplyGuard::MayBeReply(std::uint8_t Protocol, std::uint16_t Identity)
{
    if (FEcho == TMorvReplySlots::EmptySlot)
        return true;
    if (Protocol == FEchoProtocol && Identity == FEcho)
        FEcho = TMorvReplySlots::EmptySlot;
    return false;
}

void TReplyGuard::ReplyLost(std::int64_t Now, std::int64_t Quiet)
{
    if (!FAwaited)
        return;
    FAwaited = false;
    FQuiet = Quiet;
    FQuietFrom = Now;
}

std::int64_t TReplyGuard::QuietWait(std::int64_t Now)
{
    if (FQuiet == 0)
        return 0;
    const std::int64_t left = std::max(FQuietFrom, FLastArrival) + FQuiet - Now;
    if (left > 0)
        return left;
    FQuiet = 0;
    return 0;
}

void TReplyGuard::Reset()
{
    FAwaited = false;
    FEcho = TMorvReplySlots::EmptySlot;
    FQuiet = 0;
}
