#pragma once
// The state of the OBD access: which ECUs answered, the access mode (bit 0
// through the controller, bit 1 through the OBD module) and the module's two
// state bytes.
#include <QString>

#include <cstdint>

struct TObslugaOBD {
    QString EcuList;
    std::int32_t Mode = 0;
    std::uint8_t State[2] = { 0, 0 };
    // The live data carry an OBD status item.
    bool StatusPresent = false;

    void Reset()
    {
        Mode = 0;
        State[0] = State[1] = 0;
    }
};
