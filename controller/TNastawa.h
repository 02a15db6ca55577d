#pragma once
// One setting address of the controller's settings block: its factory value,
// limits, flags and group, and how the raw byte is shown.
#include <QString>

#include <cstdint>

struct TNastawa {
    std::int32_t Default = 0;
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    // Bits 0-3 and 7 flag bits, bits 4-6 the group.
    std::uint8_t Flags = 0;
    double Offset = 0.0;
    double Scale = 1.0;
    std::int32_t UnitIndex = 0;
    QString Unit;
    QString Format;
    bool Enabled = true;
    bool Visible = true;

    // (raw + offset) × scale.
    double ShownValue(std::int32_t raw) const { return (raw + Offset) * Scale; }
    // Every field but the unit text; enabled and visible become true.
    void Fill(std::int32_t AUnitIndex, double AScale, double AOffset, const QString& AFormat, std::uint8_t AFlags,
        std::int32_t AMinimum, std::int32_t AMaximum, std::int32_t ADefault);
};
