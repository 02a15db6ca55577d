#pragma once
// Ready-to-send packets of both protocols for tests and the simulated
// controller, built with the program's own header code.
#include "link/MorvPacketTypes.h"

#include <QByteArray>

namespace TestPackets {

// A protocol-1 packet: header, data scrambled as its kind demands, checksum.
// key 0 draws a random key.
QByteArray Make1(TDevType1 type, TBool8 flag, TDevContext1 context, uint8_t msg, const QByteArray& data = {},
    uint8_t key = 0);
// A protocol-2 packet (status and session 0), data scrambled, checksum.
QByteArray Make2(TDevType2 first, TDevType2 second, TDevContext2 msg, const QByteArray& data = {}, uint8_t key = 0);

// The plain data of a received packet of either protocol.
QByteArray Data1(const QByteArray& packet);
QByteArray Data2(const QByteArray& packet);

// Applies the data of an addressed write (16-bit offset and count, then the
// bytes) to block; false, and block unchanged, when the data is malformed or
// does not fit.
bool WriteAt(QByteArray& block, const QByteArray& data);

} // namespace TestPackets
