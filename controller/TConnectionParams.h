#pragma once
// A port the user can connect through: its name and the kind of its entry in
// the port list.
#include <QString>

#include <cstdint>

struct TConnectionParams {
    QString PortName;
    std::int32_t PortKind = 0;
};
