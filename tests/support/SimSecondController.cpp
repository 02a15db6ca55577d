/*
 * Answers message 0 with the stored identification when type and context are 0 and the flag is
 * set, and anything else with nothing.
 */
#include "tests/support/SimSecondController.h"

#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/TestPackets.h"

SimSecondController::SimSecondController(const QByteArray& Identification) : FIdentification(Identification)
{
}

QByteArray SimSecondController::Answer(const QByteArray& Request)
{
    // The header is read only once the request can hold one.
    if (Request.size() < static_cast<int>(MorvPacketHeader1_t_::DataOffset))
        return {};
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Request.constData());
    if (header->Dev.Type() != 0 || !header->Dev.Flag() || header->Dev.Context() != 0 || header->Msg != 0)
        return {};
    return TestPackets::Make1(2, 1, 0, 0, FIdentification);
}
