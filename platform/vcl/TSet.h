#pragma once
#include <initializer_list>

// A set of enumeration values kept as bits (bit n for the value n), the way
// the component library keeps its style, state and option sets.
template <class E, class Bits = unsigned>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items)
    {
        for (E item : Items)
            bits_ |= Bit(item);
    }

    static constexpr TSet FromBits(Bits Value)
    {
        TSet set;
        set.bits_ = Value;
        return set;
    }
    constexpr Bits ToBits() const { return bits_; }

    constexpr bool Contains(E Item) const { return (bits_ & Bit(Item)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

    constexpr TSet& operator<<(E Item)
    {
        bits_ |= Bit(Item);
        return *this;
    }
    constexpr TSet& operator>>(E Item)
    {
        bits_ &= static_cast<Bits>(~Bit(Item));
        return *this;
    }
    friend constexpr TSet operator+(TSet A, TSet B) { return FromBits(A.bits_ | B.bits_); }
    friend constexpr TSet operator-(TSet A, TSet B) { return FromBits(A.bits_ & static_cast<Bits>(~B.bits_)); }
    friend constexpr TSet operator*(TSet A, TSet B) { return FromBits(A.bits_ & B.bits_); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr Bits Bit(E Item) { return static_cast<Bits>(Bits{ 1 } << static_cast<unsigned>(Item)); }
    Bits bits_ = 0;
};
