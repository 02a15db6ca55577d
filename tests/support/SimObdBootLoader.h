#pragma once
// The OBD module's boot loader in the simulated OBD side: boot on (240)
// enters it, firmware pieces (242) go block by block in order to its loader,
// boot off (243) leaves it without a reply. While it is active the module
// answers a new session with its short boot-loader identity.
#include "tests/support/SimBootLoader.h"

#include <QByteArray>

#include <cstdint>

class SimObdBootLoader {
public:
    static constexpr int IdentitySize = 50;

    explicit SimObdBootLoader(std::uint32_t BlockSize = 256) : FLoader(BlockSize) {}

    // Whether Message is one of its own; Reply gets the reply's data, or
    // stays null when it gives none.
    bool Answer(std::uint8_t Message, const QByteArray& Data, QByteArray& Reply);

    bool Active() const { return FLoader.Active(); }
    const SimBootLoader& Loader() const { return FLoader; }
    SimBootLoader& Loader() { return FLoader; }

private:
    SimBootLoader FLoader;
};
