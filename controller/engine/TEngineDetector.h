#pragma once
// Proposes the engine's configuration from its live data: the cylinder
// count, the RPM divisor, the injector signal logic and the injection type,
// from the engine speed, the per-cylinder petrol injection times and the
// controller's injector activity mask. It also keeps a smoothed engine speed
// that follows rises at once and falls with a lag.
#include "controller/engine/TDaneBiezace.h"

#include <cstdint>
#include <functional>
#include <vector>

struct TParametrBiezacy;

class TEngineDetector {
public:
    // Petrol times at or above this (ms) count as no valid pulse.
    static constexpr double LongestValidTime = 49.9;

    // The engine settings the detector reads.
    struct TSettings {
        std::uint8_t RpmDivisor = 0;    // setting 2
        std::uint8_t InjectionType = 0; // setting 4
        std::uint8_t InjectorLogic = 0; // setting 5, used as 0 or not 0
    };

    double SmoothedSpeed = 0;
    double SpeedAtLastRise = 0;
    std::uint32_t LastRiseTick = 0;
    std::int32_t DetectedCylinders = 0;
    std::int32_t DetectedRpmDivisor = 0;
    std::int32_t DetectedInjectorLogic = -1;
    std::int32_t InjectorActivityMask = -1;
    std::int32_t DetectedInjectionType = -1;
    // The tick source (ms); the system's tick count when empty.
    std::function<std::uint32_t()> Clock;

    std::uint32_t Now() const;
    // Forgets the engine seen so far; the tick source stays.
    void Reset();

    // One reply's engine speed S (rpm) at tick Now (ms) and its item C: the
    // raw injection times go into live values 13..28, then the speed is
    // smoothed and cylinders, divisor and logic are proposed.
    void TakeInjectionTimes(double Speed, std::uint32_t Now, const TDaneBiezace::TItem& Times,
        std::vector<TParametrBiezacy>& LiveValues, const TSettings& Settings);
    // The same reply's injector activity mask (item F): the cylinder count
    // grows to the mask's highest bit and the injection type is proposed.
    void TakeActivityMask(std::uint8_t Mask, const TSettings& Settings);

private:
    void SmoothSpeed(double Speed, std::uint32_t Now);

    // Of the last injection times: the longest valid time and the crankshaft
    // revolution period (ms, capped).
    double FLongest = 0;
    double FPeriod = LongestValidTime;
};
