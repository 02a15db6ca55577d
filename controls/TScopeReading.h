#pragma once
#include <cstdint>

// How a channel's raw value is read from a record: where it lies, of what
// kind it is, and where the word added to it lies while two channels are
// summed. Worked out once a channel, so that reading the thousands of
// records a zoomed column holds costs a few instructions each.
class TScopeReading {
public:
    // AddendOffset is -1 when no word is added.
    TScopeReading(int Offset, int ValueType, int AddendOffset)
        : offset_(Offset)
        , valueType_(ValueType)
        , addendOffset_(AddendOffset)
    {
    }

    int operator()(const std::uint8_t* Record) const
    {
        const std::uint8_t at = Record[offset_];
        switch (valueType_) {
        case 0:
            return Word(Record + offset_) + (addendOffset_ < 0 ? 0 : Word(Record + addendOffset_));
        case -1:
            return at == 0 ? 0 : at - 128;
        case -2:
            return at & 0x83;
        case -3:
            return at & 0x60;
        default:
            return at;
        }
    }

private:
    // The little-endian word at At.
    static int Word(const std::uint8_t* At) { return At[0] | (At[1] << 8); }

    int offset_;
    int valueType_;
    int addendOffset_;
};
