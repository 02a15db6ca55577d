#include "controller/TParametrBiezacy.h"
#include "controller/engine/TEngineDetector.h"
#include "tests/controller/LiveRecordBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A detector with live values whose petrol times are in ms per 0.01.
class EngineDetector : public ::testing::Test {
protected:
    EngineDetector() : LiveValues(35)
    {
        for (int n = 13; n <= 28; ++n)
            LiveValues[n].Scale = 0.01;
    }
    // One reply: speed and the petrol times (ms) of the cylinders.
    void Reply(double speed, std::uint32_t now, std::vector<double> times = {})
    {
        QByteArray item;
        for (double t : times) {
            const int raw = static_cast<int>(t * 100 + 0.5);
            item += LiveRecordBuilder::Bytes({ raw & 0xFF, raw >> 8, 0, 0 });
        }
        TDaneBiezace::TItem c;
        c.Data = reinterpret_cast<const std::uint8_t*>(item.constData());
        c.Declared = c.Count = static_cast<unsigned>(item.size());
        c.Present = true;
        Detector.TakeInjectionTimes(speed, now, c, LiveValues, Settings);
    }

    std::vector<TParametrBiezacy> LiveValues;
    TEngineDetector::TSettings Settings{ 1, 0, 0 };
    TEngineDetector Detector;
};

TEST_F(EngineDetector, SmoothedSpeedFollowsRisesAndLagsFalls)
{
    // Recorded series: (tick ms, rpm) and the smoothed speed after each.
    struct TPoint {
        std::uint32_t Tick;
        double Speed;
        double Smoothed;
    };
    const TPoint series[] = {
        { 1000, 800, 800 }, // rise: at once
        { 1100, 700, 765 }, // 100 ms after the rise, window 172 ms: lag
        { 1200, 700, 700 }, // 200 ms: window passed, rate not below -0.125: snap
        { 1300, 900, 900 }, // rise
        { 1400, 600, 810 }, // fall of a third inside the window: lag
        { 1500, 600, 747 }, // past the window, but a fast fall (rate -0.23): lag
        { 2500, 600, 600 }, // a second after the rise: snap
        { 5000, 0, 0 },     // engine stopped
    };
    for (const TPoint& p : series) {
        Reply(p.Speed, p.Tick);
        EXPECT_NEAR(Detector.SmoothedSpeed, p.Smoothed, 1e-9) << "at " << p.Tick << " ms";
    }
}

TEST_F(EngineDetector, CylindersDivisorAndLogicFromPetrolTimes)
{
    Reply(800, 0, { 3.1, 3.0, 3.2, 2.9 });
    EXPECT_EQ(Detector.DetectedCylinders, 4);
    EXPECT_EQ(Detector.DetectedRpmDivisor, 1) << "inside the band the proposal is the setting";
    EXPECT_EQ(Detector.DetectedInjectorLogic, 0);
    EXPECT_EQ(LiveValues[17].Raw, 320);

    Settings.InjectorLogic = 1;
    Reply(800, 100, { 3.1, 3.0, 3.2, 2.9 });
    EXPECT_EQ(Detector.DetectedInjectorLogic, 1) << "inverted with setting 5";

    Settings.InjectorLogic = 0;
    Reply(800, 200, { 50, 50, 50, 50 });
    EXPECT_EQ(Detector.DetectedCylinders, 4);
    EXPECT_EQ(Detector.DetectedInjectorLogic, 1) << "no valid pulse: NOT setting 5";

    Reply(1600, 300, { 3, 3 });
    EXPECT_EQ(Detector.DetectedRpmDivisor, 2) << "1 × 1600 / 800 + 0.47";
    Reply(2200, 400, { 3, 3 });
    EXPECT_EQ(Detector.DetectedInjectorLogic, -1);
    Reply(800, 500, { 3, 3 });
    Reply(800, 600);
    EXPECT_EQ(Detector.DetectedInjectorLogic, 0) << "a reply without times keeps the proposal";
    EXPECT_EQ(Detector.DetectedCylinders, 0);
}

TEST_F(EngineDetector, InjectionTypeFromTheActivityMask)
{
    struct TCase {
        std::vector<double> Times;
        std::uint8_t Mask;
        std::uint8_t Setting4;
        int Type;
    };
    // clang-format off
    const TCase cases[] = {
        { { 3, 3, 3, 3 }, 0b1110, 0, 0 },
        { { 3, 3, 3, 3 }, 0b1110, 2, 0 },
        { { 3, 3, 3, 3 }, 0b0000, 0, 2 },
        { { 3, 3, 3, 3 }, 0b1100, 0, 1 },
        { { 3, 3, 3, 3 }, 0b1111, 0, -1 },
        { { 3, 3 }, 0b00, 1, 1 },
        { { 3, 3 }, 0b00, 0, 2 },
    };
    // clang-format on
    std::uint32_t tick = 0;
    for (const TCase& c : cases) {
        Settings.InjectionType = c.Setting4;
        Detector.DetectedInjectionType = -1;
        Reply(800, tick += 100, c.Times);
        Detector.TakeActivityMask(c.Mask, Settings);
        EXPECT_EQ(Detector.DetectedInjectionType, c.Type) << "mask " << int(c.Mask) << " setting 4 " << int(c.Setting4);
    }

    // The mask widens the cylinder count and is inverted with setting 5.
    Settings.InjectorLogic = 1;
    Reply(800, tick += 100, { 3, 3 });
    Detector.TakeActivityMask(0b11110, Settings);
    EXPECT_EQ(Detector.DetectedCylinders, 5);
    EXPECT_EQ(Detector.InjectorActivityMask, 0b00001);
}

} // namespace
