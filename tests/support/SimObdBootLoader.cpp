/*
 * Maps three boot messages onto the loader's state and returns false for others, so the module
 * answers those itself.
 */
#include "tests/support/SimObdBootLoader.h"

#include <optional>

namespace {

enum : std::uint8_t { BootOn = 240, FirmwarePiece = 242, BootOff = 243 };

} // namespace

bool SimObdBootLoader::Answer(std::uint8_t Message, const QByteArray& Data, QByteArray& Reply)
{
    switch (Message) {
    case BootOn:
        FLoader.Enter();
        Reply = Data.left(1);
        return true;
    case BootOff:
        FLoader.Leave();
        return true;
    case FirmwarePiece:
        // Without an acknowledgement Reply stays untouched, yet the message counts as handled.
        if (const std::optional<QByteArray> ack = FLoader.Take(Data))
            Reply = *ack;
        return true;
    default:
        return false;
    }
}
