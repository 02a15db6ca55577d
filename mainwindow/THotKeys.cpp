/*
 * Keeps one bit per key code modulo 256, within the bitset's range.
 */
#include "mainwindow/THotKeys.h"

bool THotKeys::Press(std::uint16_t Key)
{
    const std::size_t bit = Key % 256;
    if (FHeld.test(bit))
        return false;
    FHeld.set(bit);
    return true;
}

void THotKeys::Release(std::uint16_t Key)
{
    FHeld.reset(Key % 256);
}
