#pragma once
#include "link/TWLANKey.h"

#include <QByteArray>
#include <cstdint>

// A module's configuration, the fields of its configuration reply in reply
// order. Text2 is the description shown in the port list.
struct TMorvConnectConfig {
    QByteArray Text1;
    QByteArray Text2;
    TWLANKey Key;
    bool Flag1 = false;
    bool Flag2 = false;
    std::int32_t Number = 0;

    bool operator==(const TMorvConnectConfig&) const = default;
};
