#pragma once
#include <cstdint>

class TSterownik;

// Byte n of the switch panel's information block followed by its
// application record, as one block: n >= 55 is the record's byte n - 55;
// 0 past both, never a read beyond either array.
std::uint8_t SwitchPanelBlockByte(const TSterownik& Model, unsigned Offset);
