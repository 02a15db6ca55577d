#pragma once
// Reading the field replies of a WLAN module: "TCCONF" (its configuration)
// and "APLIST" (the networks it sees). Both carry comma-separated fields
// from offset 7; the byte after the six-letter word is skipped whatever it
// is.
#include "link/TMorvConnectConfig.h"
#include "link/TWLANItem.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace WlanReplies {

constexpr int FieldOffset = 7;
constexpr int ConfigFields = 8;

// The fields from Offset on, split at commas, at most MaxFields (0: all).
// Bytes after the last field's comma are ignored. An Offset at the end gives
// one empty field, one beyond it none.
std::vector<QByteArray> Fields(const QByteArray& Reply, int Offset, int MaxFields);

// A decimal number with an optional sign, or a hexadecimal one after "$" or
// "0x", within 32 bits; anything else is Default.
std::int32_t ToInt(const QByteArray& Field, std::int32_t Default);

struct TConfigRead {
    int Fields = 0;           // fields the reply carried (at most 8)
    bool TextChanged = false; // text 1 or text 2 differs from before
};
// Stores the fields of a configuration reply into Config; fields the reply
// does not carry keep their values.
TConfigRead ReadConfig(const QByteArray& Reply, TMorvConnectConfig& Config);

// The networks of a network-list reply: name and value pairs; a name without
// a value adds nothing.
std::vector<TWLANItem> ReadNetworkList(const QByteArray& Reply);

} // namespace WlanReplies
