#pragma once
#include <QString>

// A remote Bluetooth device the system knows: its address (the six address
// bytes, least significant first, as one number) and its name.
struct TBluetoothDevice {
    quint64 Address = 0;
    QString Name;
};
