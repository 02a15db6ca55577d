#pragma once
// One live value of the live-data reply: where its raw value lies in the
// record, how it is scaled and shown, and the last raw value read.
#include <QString>

#include <cstdint>

struct TParametrBiezacy {
    QString Unit;
    QString Format;
    double Scale = 1.0;
    std::int32_t Offset = 0;
    std::int32_t Raw = 0;
    std::int32_t FullScale = 255;
    std::int32_t Position = 0;
    // 0 the fixed values, 1 the sensor values, 2 the per-cylinder injection times.
    std::int32_t Section = 0;
    std::int32_t UnitIndex = 0;
    bool Visible = false;

    // (raw + offset) × scale.
    double ScaledValue() const;
    // The scaled value in Format, with one space and the unit when asked and
    // the unit is not empty.
    QString ValueText(bool WithUnit) const;
    // Every field but the unit text; the raw value becomes 0.
    void Fill(bool AVisible, std::int32_t ASection, std::int32_t APosition, std::int32_t AUnitIndex,
        const QString& AFormat, double AScale, std::int32_t AOffset, std::int32_t AFullScale);
};
