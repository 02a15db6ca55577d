#pragma once
#include <QString>

// A remote Bluetooth device the system knows: its address (the six address
// bytes, least significant first, as one number), its name, whether it is
// paired and whether it offers the serial-port profile.
struct TBluetoothDevice {
    quint64 Address = 0;
    QString Name;
    bool Paired = false;
    bool SerialPort = false;
};
