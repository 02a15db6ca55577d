#pragma once
#include <QtGlobal>

// One descrambling record of controller firmware images. The position mask is
// indexed by a byte's position in its 256-byte block; the other three parts by
// the block number modulo 256.
struct MorvProgKey1_t_ {
    quint8 PositionMask[256];
    quint8 ChainStart[256];
    quint8 BlockMask[256];
    quint8 SwapPosition[256];
};
static_assert(sizeof(MorvProgKey1_t_) == 1024);

// The three records controller images are scrambled with. Every firmware image
// ever written depends on these bytes: they must never change.
extern const MorvProgKey1_t_ MorvProgKey1[3];
