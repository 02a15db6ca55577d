#pragma once
// The main window's connection parameters: the port chosen for the next
// connection, the last port that connected, and whether the program
// connects when it starts.
#include <QString>
#include <cstdint>

struct TConnectionParams {
    QString PortName;
    // 1 serial port, 2 FTDI cable, 4 WLAN module; 0 none yet.
    std::int32_t PortKind = 0;
    bool operator==(const TConnectionParams&) const = default;
};

struct TParametryPolaczenia {
    TConnectionParams Chosen;
    TConnectionParams LastGood;
    std::int32_t ConnectAtStart = 0;
};
