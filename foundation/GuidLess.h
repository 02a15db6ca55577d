#pragma once
#include <QUuid>

// Strict ordering of GUIDs for maps keyed by a GUID: bytes 8-15 of the GUID
// as laid out in memory, read as an unsigned little-endian 64-bit value,
// decide first, then bytes 0-7 the same way.
struct GuidLess {
    bool operator()(const QUuid& A, const QUuid& B) const;
};
