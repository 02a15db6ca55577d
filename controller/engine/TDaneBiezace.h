#pragma once
// The live-data reply as the controller sends it, at most 128 bytes: the
// protocol header, then a chain of items, each a count byte followed by that
// many content bytes: A status, B analog values, C injection times, D OBD
// status, E a map-page fragment, F calibration readouts. Words are 16-bit
// little-endian. The view reads only the bytes that arrived: an item whose
// count runs past the end is cut there, and a byte past the end reads 0.
#include <cstdint>

class TDaneBiezace {
public:
    static constexpr unsigned Size = 128;
    // Offsets of the fixed part.
    static constexpr unsigned ItemAAt = 7;
    static constexpr unsigned FlagWordAt = 8;
    static constexpr unsigned EventGroupAt = 10;
    static constexpr unsigned EventFlagsAt = 11;
    static constexpr unsigned SpeedAt = 12;
    static constexpr unsigned LoadAt = 14;

    // One item: its content as far as it arrived.
    struct TItem {
        const std::uint8_t* Data = nullptr;
        // The count the record declares, and how many of its bytes arrived.
        unsigned Declared = 0;
        unsigned Count = 0;
        bool Present = false;

        std::uint8_t Byte(unsigned k) const { return k < Count ? Data[k] : 0; }
        // The word at content bytes k, k + 1 when both arrived.
        bool HasWord(unsigned k) const { return k + 2 <= Count; }
        std::uint16_t Word(unsigned k) const { return static_cast<std::uint16_t>(Byte(k) | Byte(k + 1) << 8); }
    };
    enum TItemIndex { iA, iB, iC, iD, iE, iF, ItemCount };

    // Record: the reply's bytes; Length: how many arrived (cut to Size).
    TDaneBiezace(const std::uint8_t* Record, unsigned Length);

    unsigned Length() const { return FLength; }
    std::uint8_t Byte(unsigned Offset) const { return Offset < FLength ? FRecord[Offset] : 0; }
    std::uint16_t Word(unsigned Offset) const
    {
        return static_cast<std::uint16_t>(Byte(Offset) | Byte(Offset + 1) << 8);
    }
    std::uint16_t FlagWord() const { return Word(FlagWordAt); }
    std::uint8_t EventGroup() const { return Byte(EventGroupAt); }
    std::uint8_t EventFlags() const { return Byte(EventFlagsAt); }

    const TItem& Item(TItemIndex Index) const { return FItems[Index]; }
    // Item A fits whole inside the reply (its count byte included).
    bool StatusItemFits() const;

private:
    const std::uint8_t* FRecord;
    unsigned FLength;
    TItem FItems[ItemCount];
};
