#pragma once
// The vehicle information the installer keeps in the controller: the car,
// its engine and the gas reducer. Format 0 is the old text layout, 1 the
// current one.
#include <QString>

#include <cstdint>

struct TInformacjeSamochod {
    std::uint8_t Format = 0;
    QString Make;
    QString Model;
    QString Vin;
    QString EngineCode;
    std::int32_t EnginePower = 0;
    std::int32_t Displacement = 0;
    std::int32_t Year = 0;
    std::int32_t Mileage = 0;
    QString ReducerMaker;
    QString ReducerModel;

    bool operator==(const TInformacjeSamochod&) const = default;
};
