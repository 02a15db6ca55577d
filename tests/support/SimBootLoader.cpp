/*
 * Collects firmware blocks in order, with FBlocks as both the count taken and the next index
 * expected. Enter resets the image, and Take checks, stores and acknowledges one block at a time.
 */
#include "tests/support/SimBootLoader.h"

void SimBootLoader::Enter()
{
    FActive = true;
    FReceived.clear();
    FBlocks = 0;
}

std::optional<QByteArray> SimBootLoader::Take(const QByteArray& Data)
{
    const qsizetype indexBytes = Data.size() - static_cast<qsizetype>(FBlockSize);
    if (!FActive || (indexBytes != 1 && indexBytes != 2))
        return std::nullopt;
    unsigned index = static_cast<std::uint8_t>(Data[0]);
    // Low byte first: 0x02 0x01 is block 258.
    if (indexBytes == 2)
        index |= static_cast<std::uint8_t>(Data[1]) << 8;
    // A block sent again after a lost acknowledgement is acknowledged again.
    const bool repeated
        = FBlocks > 0 && index == static_cast<unsigned>(FBlocks - 1) && FReceived.endsWith(Data.mid(indexBytes));
    if (index != static_cast<unsigned>(FBlocks) && !repeated)
        return std::nullopt;
    if (!repeated) {
        FReceived += Data.mid(indexBytes);
        ++FBlocks;
    }
    // Alters only the acknowledgement, once; the block itself is already stored under its true
    // index.
    if (FMisnumber) {
        FMisnumber = false;
        ++index;
    }
    QByteArray ack(2, '\0');
    ack[0] = static_cast<char>(index);
    ack[1] = static_cast<char>(index >> 8);
    return ack;
}
