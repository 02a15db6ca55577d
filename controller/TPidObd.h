#pragma once
// One OBD PID: its number, how many value bytes it has, its scaling and
// display mask, the selection flags and the data bytes last received.
#include <QString>

#include <cstdint>
#include <vector>

struct TPidObd {
    std::int32_t Pid = -1;
    std::int32_t ValueBytes = 0;
    double Scale = 1.0;
    double Offset = 0.0;
    QString Mask;
    std::uint8_t Selected = 0;
    std::uint8_t Present = 0;
    std::uint8_t Supported = 0;
    std::vector<std::uint8_t> Data;

    // The big-endian value of Count bytes (1 to 8; 0 = all the data when it
    // has at most 8 bytes) at Offset of the data, sign-extended when Signed;
    // 0 when the range lies outside the data.
    std::int64_t GetRawValue(unsigned Count, unsigned AOffset, bool Signed) const;
};
