#pragma once
#include <array>

class TComponent;
class TCustomImageList;

// The main window's picture lists: the page pictures in ten sizes
// (TabImageList01 to TabImageList10, ascending) and the lock button's
// padlocks (ilLock_24 to ilLock_64; image 0 unlocked, 1 locked). The lists
// are components of their owner.
class TTabImages {
public:
    static constexpr std::array<int, 10> TabSizes = { 16, 20, 24, 32, 40, 48, 64, 80, 96, 128 };
    static constexpr std::array<int, 4> LockSizes = { 24, 32, 48, 64 };

    explicit TTabImages(TComponent* Owner);

    const std::array<TCustomImageList*, TabSizes.size()>& TabLists() const { return FTabLists; }
    const std::array<TCustomImageList*, LockSizes.size()>& LockLists() const { return FLockLists; }

    // The largest padlock list that fits a button of that size: its height
    // within the height left by the margins, and with its height plus
    // (11 * height + 4) / 8 for the caption within the width. Null when none.
    TCustomImageList* LockListFor(int Width, int Height, int VerticalMargins) const;

private:
    std::array<TCustomImageList*, TabSizes.size()> FTabLists{};
    std::array<TCustomImageList*, LockSizes.size()> FLockLists{};
};
