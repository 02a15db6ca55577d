#pragma once
// A device's boot loader in the simulated controller: while active it takes
// a firmware image block by block, in order, and acknowledges each block with
// its 16-bit index. A block out of order is refused; the last block sent
// again is acknowledged again.
#include <QByteArray>

#include <cstdint>
#include <optional>

class SimBootLoader {
public:
    explicit SimBootLoader(std::uint32_t BlockSize) : FBlockSize(BlockSize) {}

    bool Active() const { return FActive; }
    // Entering starts a new image.
    void Enter();
    void Leave() { FActive = false; }
    // A write's data: the block index (1 or 2 bytes) and one whole block.
    // Gives the acknowledgement's data, or nothing when refused.
    std::optional<QByteArray> Take(const QByteArray& Data);
    // The next block taken is acknowledged with the index of the block after it.
    void MisnumberNextAcknowledgement() { FMisnumber = true; }

    const QByteArray& Received() const { return FReceived; }

private:
    std::uint32_t FBlockSize;
    bool FActive = false;
    QByteArray FReceived;
    int FBlocks = 0;
    bool FMisnumber = false;
};
