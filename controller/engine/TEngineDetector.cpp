/*
 * Derives proposals for the engine settings from each reply and keeps them between replies.
 * TakeInjectionTimes has to run first: it smooths the speed, stores the times in the live values,
 * which must reach index 28, and leaves behind the longest time, the revolution period, the
 * cylinder count and the logic. TakeActivityMask then works from these. For the logic and the
 * injection type, -1 stands for no proposal.
 */
#include "controller/engine/TEngineDetector.h"

#include "controller/TParametrBiezacy.h"
#include "platform/system/SystemClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t FallWindow = 3000;       // ms
constexpr double FallWindowRevolutions = 120000; // ms × rpm
constexpr std::uint32_t FastFallWindow = 1000;   // ms
constexpr double FastFallRate = -0.125;
constexpr double LagFactor = 0.1;
constexpr double LagPerRpm = 0.005;
constexpr double LagCap = 1 / LagFactor;
constexpr double MsPerMinute = 60000;
constexpr double DivisorBandLow = 540;
constexpr double DivisorBandHigh = 1500;
constexpr double DivisorReferenceSpeed = 800;
constexpr double DivisorRounding = 0.47;
constexpr double NoLogicDecisionSpeed = 2200;
constexpr int MaxCylinders = 8;
constexpr int FirstPetrolTime = 13;

double PetrolTime(const std::vector<TParametrBiezacy>& LiveValues, int Cylinder)
{
    return LiveValues[FirstPetrolTime + 2 * Cylinder].ScaledValue();
}

} // namespace

std::uint32_t TEngineDetector::Now() const
{
    return Clock ? Clock() : SystemClock::TickCount();
}

void TEngineDetector::Reset()
{
    // The assignment below also empties Clock, so it is carried across; without this, Now would
    // fall back to the system's ticks.
    std::function<std::uint32_t()> clock = std::move(Clock);
    *this = TEngineDetector();
    Clock = std::move(clock);
}

// A fall is damped only for about two revolutions after the last rise, 120000 / 800 = 150 ms at
// 800 rpm, or for up to a second when it is steep. If the speed rises to 1000 and reads 800 after
// 100 ms, the step is -200 × 0.1 × 4 and the result 920. LagCap keeps the step from passing the
// reading.
void TEngineDetector::SmoothSpeed(double Speed, std::uint32_t Now)
{
    const double delta = Speed - SmoothedSpeed;
    if (delta >= 0) {
        LastRiseTick = Now;
        SpeedAtLastRise = Speed;
        SmoothedSpeed = Speed;
        return;
    }
    const std::uint32_t elapsed = Now - LastRiseTick;
    std::uint32_t window = FallWindow;
    double rate = 0;
    const double reference = Speed > 0 ? Speed : SmoothedSpeed;
    if (reference > 0) {
        window = static_cast<std::uint32_t>(std::min<double>(FallWindow, std::ceil(FallWindowRevolutions / reference)));
        // A fall always follows a rise, so the speed at that rise is positive.
        rate = SpeedAtLastRise > 0 ? (Speed - SmoothedSpeed) / SpeedAtLastRise : 0;
    }
    if (elapsed < window || (elapsed < FastFallWindow && rate < FastFallRate))
        SmoothedSpeed += delta * LagFactor * std::min(LagCap, LagPerRpm * Speed);
    else
        SmoothedSpeed = Speed;
}

void TEngineDetector::TakeInjectionTimes(double Speed, std::uint32_t Now, const TDaneBiezace::TItem& Times,
    std::vector<TParametrBiezacy>& LiveValues, const TSettings& Settings)
{
    SmoothSpeed(Speed, Now);
    FPeriod = Speed > 0 ? std::min(MsPerMinute / Speed, LongestValidTime) : LongestValidTime;

    const int pairs = std::min<int>(Times.Count / 4, MaxCylinders);
    int active = 0, valid = 0;
    FLongest = 0;
    for (int j = pairs - 1; j >= 0; --j) {
        LiveValues[FirstPetrolTime + 2 * j].Raw = Times.Word(4 * j);
        LiveValues[FirstPetrolTime + 2 * j + 1].Raw = Times.Word(4 * j + 2);
        const double t = PetrolTime(LiveValues, j);
        if (t > 0) {
            active = std::max(active, j + 1);
            if (t < LongestValidTime) {
                valid = std::max(valid, j + 1);
                FLongest = std::max(FLongest, t);
            }
        }
    }

    // A decision on the injector logic: -1 none, else the proposed setting 5.
    int decision = -1;
    // Here every positive time is at or above the limit. Four times of 50 ms bring active from 4
    // down to 0, so valid stays 4 as the cylinder count, and a turning engine gets the opposite of
    // the set logic proposed.
    if (valid == 0 && active > 0) {
        valid = active;
        while (active > 0 && PetrolTime(LiveValues, active - 1) >= LongestValidTime)
            --active;
        if (active > 0)
            valid = 0;
        else if (Speed > 0)
            decision = Settings.InjectorLogic == 0 ? 1 : 0;
    }

    if (SmoothedSpeed > 0) {
        // Inside the band the setting is confirmed unchanged. Outside it is scaled by speed: a
        // setting of 1 at 1600 rpm gives 1 × 2 + 0.47, cut to 2.
        if (SmoothedSpeed >= DivisorBandLow && SmoothedSpeed <= DivisorBandHigh)
            DetectedRpmDivisor = Settings.RpmDivisor;
        else
            DetectedRpmDivisor = std::max(1,
                static_cast<int>(Settings.RpmDivisor * SmoothedSpeed / DivisorReferenceSpeed + DivisorRounding));
    } else {
        DetectedRpmDivisor = active > 0 ? 1 : 0;
    }
    DetectedCylinders = valid > 0 ? valid : active;

    // A pulse shorter than a revolution supports the set logic, any other its opposite. At 1500
    // rpm the period is 40 ms, so with logic 0 a time of 4 ms gives 0 and one of 42 ms gives 1.
    if (FLongest > 0) {
        decision = FPeriod <= FLongest ? 1 : 0;
        if (Settings.InjectorLogic != 0)
            decision ^= 1;
    }
    if (Speed >= NoLogicDecisionSpeed)
        DetectedInjectorLogic = -1;
    else if (decision >= 0)
        DetectedInjectorLogic = decision;
}

void TEngineDetector::TakeActivityMask(std::uint8_t Mask, const TSettings& Settings)
{
    InjectorActivityMask = Mask;
    int bits = 0;
    while (Mask >> bits)
        ++bits;
    DetectedCylinders = std::max(DetectedCylinders, bits);
    const std::int32_t cylinderBits = (1 << DetectedCylinders) - 1;
    if (Settings.InjectorLogic != 0)
        InjectorActivityMask ^= cylinderBits;

    const int logic = Settings.InjectorLogic != 0 ? 1 : 0;
    if (!(FLongest > 0 && FLongest < FPeriod && logic == DetectedInjectorLogic))
        return;
    int idle = 0;
    for (int k = 0; k < DetectedCylinders; ++k)
        if (!(InjectorActivityMask >> k & 1))
            ++idle;
    const bool candidate[3] = { idle == 1, idle == 2, idle == DetectedCylinders };
    // The set type wins when it fits, because the counts can coincide: with two cylinders, both
    // idle, types 1 and 2 both match. The check against 2 also keeps the index inside the array.
    const int type = Settings.InjectionType;
    if (type <= 2 && candidate[type])
        DetectedInjectionType = type;
    else if (candidate[0])
        DetectedInjectionType = 0;
    else if (candidate[2])
        DetectedInjectionType = 2;
    else if (candidate[1])
        DetectedInjectionType = 1;
    else
        DetectedInjectionType = -1;
}
