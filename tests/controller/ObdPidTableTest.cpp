// The PID table against the mode-01 formulas of SAE J1979, the raw-value
// rules and the value texts.
#include "controller/TSterownik.h"
#include "platform/rtl/TFormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Takes every event and does nothing, because the model's constructor wants a handler bound to an
// object and these tests read the table directly instead of watching events.
struct NoOwner {
    void On(TControllerEvent, std::intptr_t, std::intptr_t) {}
};

// Each test gets its own fixture object and so its own model, which lets a test load data, set
// units or grow the table without disturbing the next. Owner is declared before Model because the
// handler is built from its address while Model is being constructed, and members are constructed
// in the order they are declared.
class ObdPidTable : public ::testing::Test {
protected:
    ObdPidTable() : Model(TControllerEventHandler(&Owner, &NoOwner::On)) {}
    // Dereferences without a check, so n must lie inside the table. The model's own Pid returns
    // null for -1 and for the first number past the end.
    TPidObd& Pid(int n) { return *Model.Obd().Pid(n); }
    // Loads from position 0 with count 0, which stands for the descriptor's whole data size. Fewer
    // bytes than that fill only the front and leave the tail from earlier loads, so callers pass
    // full-length data. It returns the descriptor itself, not a copy.
    TPidObd& WithData(int n, std::vector<std::uint8_t> data)
    {
        TPidObd& pid = Pid(n);
        pid.SetData(data.data(), static_cast<unsigned>(data.size()), 0, 0);
        return pid;
    }
    NoOwner Owner;
    TSterownik Model;
};

// Units as the standard names them, and the unit keys of our texts.
enum StdUnit {
    // These numbers are compared with UnitIndex as they stand, so renumbering a unit in the table
    // fails the test even where the formula still holds.
    None = 0,
    Rpm = 1,
    Percent = 3,
    Celsius = 4,
    Volt = 5,
    Second = 8,
    Kmh = 9,
    Kpa = 13,
    Degree = 14,
    Gps = 15,
    Km = 17,
    Minute = 22,
    Lph = 23,
    Nm = 25
};

// One row covers all PIDs that share length, unit and formula. Value works in double so that
// divisions keep their fraction: A = 1 gives 1 * 100 / 255 = 0.392, where integers would give 0.
// Formulas for one data byte ignore B.
struct J1979Row {
    std::vector<int> Pids;
    unsigned Bytes;
    StdUnit Unit;
    std::function<double(double A, double B)> Value;
};

// Written from the standard's formula table (A and B are the first two data
// bytes). Pressures the standard gives in Pa are converted to kPa, the unit
// the program shows them in.
const std::vector<J1979Row>& J1979()
{
    // clang-format off
    static const std::vector<J1979Row> rows = {
        { { 0x04 }, 1, Percent, [](double A, double) { return A * 100 / 255; } },
        { { 0x05, 0x0F, 0x46, 0x5C }, 1, Celsius, [](double A, double) { return A - 40; } },
        { { 0x06, 0x07, 0x08, 0x09, 0x2D }, 1, Percent, [](double A, double) { return (A - 128) * 100 / 128; } },
        { { 0x0A }, 1, Kpa, [](double A, double) { return 3 * A; } },
        { { 0x0B, 0x33 }, 1, Kpa, [](double A, double) { return A; } },
        { { 0x0C }, 2, Rpm, [](double A, double B) { return (256 * A + B) / 4; } },
        { { 0x0D }, 1, Kmh, [](double A, double) { return A; } },
        { { 0x0E }, 1, Degree, [](double A, double) { return A / 2 - 64; } },
        { { 0x10 }, 2, Gps, [](double A, double B) { return (256 * A + B) / 100; } },
        { { 0x11, 0x2C, 0x2E, 0x2F, 0x45, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x52, 0x5A, 0x5B }, 1, Percent,
            [](double A, double) { return A * 100 / 255; } },
        { { 0x1F }, 2, Second, [](double A, double B) { return 256 * A + B; } },
        { { 0x21, 0x31 }, 2, Km, [](double A, double B) { return 256 * A + B; } },
        { { 0x22 }, 2, Kpa, [](double A, double B) { return 0.079 * (256 * A + B); } },
        { { 0x23, 0x59 }, 2, Kpa, [](double A, double B) { return 10 * (256 * A + B); } },
        { { 0x30, 0x51 }, 1, None, [](double A, double) { return A; } },
        // Signed, in Pa / 4.
        { { 0x32 }, 2, Kpa,
            [](double A, double B) { return static_cast<std::int16_t>(256 * A + B) / 4.0 / 1000; } },
        { { 0x3C, 0x3D, 0x3E, 0x3F }, 2, Celsius, [](double A, double B) { return (256 * A + B) / 10 - 40; } },
        { { 0x42 }, 2, Volt, [](double A, double B) { return (256 * A + B) / 1000; } },
        { { 0x43 }, 2, Percent, [](double A, double B) { return (256 * A + B) * 100 / 255; } },
        // A ratio in the standard; the program shows it with the percent unit.
        { { 0x44 }, 2, Percent, [](double A, double B) { return (256 * A + B) * 2 / 65536; } },
        { { 0x4D, 0x4E }, 2, Minute, [](double A, double B) { return 256 * A + B; } },
        { { 0x53 }, 2, Kpa, [](double A, double B) { return (256 * A + B) / 200; } },
        { { 0x54 }, 2, Kpa, [](double A, double B) { return (256 * A + B - 32767) / 1000; } },
        { { 0x5D }, 2, Degree, [](double A, double B) { return (256 * A + B) / 128 - 210; } },
        { { 0x5E }, 2, Lph, [](double A, double B) { return (256 * A + B) / 20; } },
        { { 0x61, 0x62 }, 1, Percent, [](double A, double) { return A - 125; } },
        { { 0x63 }, 2, Nm, [](double A, double B) { return 256 * A + B; } },
    };
    // clang-format on
    return rows;
}

TEST_F(ObdPidTable, ScaledValuesFollowTheStandardsFormulas)
{
    // The pairs take in both ends of the range, the sign bit and mixed bytes. 0x5A, 0xC3 is 23235,
    // so PID 0x0C must give 5808.75. 0x80, 0x00 is -32768 for the signed PID 0x32, hence -8.192
    // kPa.
    const std::pair<std::uint8_t, std::uint8_t> samples[]
        = { { 0, 0 }, { 0x5A, 0xC3 }, { 0x80, 0x00 }, { 0xFF, 0xFF }, { 0x01, 0x7F } };
    for (const J1979Row& row : J1979())
        for (int n : row.Pids) {
            TPidObd& pid = Pid(n);
            SCOPED_TRACE(testing::Message() << "PID 0x" << std::hex << n);
            // An assertion that ends the test, since the size is passed to the scaling call below
            // and a wrong one would make every sample fail for the same reason.
            ASSERT_EQ(pid.DataSize(), row.Bytes);
            EXPECT_EQ(pid.UnitIndex, row.Unit);
            // A format starting with 0x shows the raw bytes, which would leave scale and offset
            // without effect on the text.
            EXPECT_FALSE(pid.Format.startsWith(QLatin1String("0x")));
            for (auto [A, B] : samples) {
                const std::vector<std::uint8_t> data{ A, B };
                // Two bytes are offered to one-byte PIDs as well. Count 0 limits the copy to the
                // data size, so the second byte is dropped there.
                pid.SetData(data.data(), 2, 0, 0);
                const double expected = row.Value(A, B);
                // The result is offset plus scale times raw value, with the offset passed first.
                // For PID 0x05 and A = 0x5A that is -40 + 90 = 50. Only PID 0x32 is read as
                // signed.
                const double actual
                    = static_cast<double>(pid.ScaledRawValue(pid.DataSize(), 0, n == 0x32, pid.Offset, pid.Scale));
                // The tolerance is relative above 1 and absolute below it, so an expected 0 still
                // has room for rounding, while 655350 may be off by about 0.00066.
                EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << A << " " << B;
            }
        }
}

TEST_F(ObdPidTable, EveryPidFrom0To0x87HasItsDescriptorAndBuiltMasksGroupByFour)
{
    // Stops here on a wrong size, because the loop below dereferences every entry up to 135
    // (0x87).
    ASSERT_EQ(Model.Obd().Pids.size(), 136u);
    for (int n = 0; n < 136; ++n) {
        EXPECT_EQ(Pid(n).Pid, n);
        EXPECT_GE(Pid(n).DataSize(), 1u);
    }
    EXPECT_EQ(Model.Obd().Pid(136), nullptr);
    EXPECT_EQ(Model.Obd().Pid(-1), nullptr);
    // Each # stands for one data byte. Groups of four are counted from the right, so the first
    // group takes the remainder: 9 bytes become 1 + 4 + 4, and 21 bytes become 1 and five fours.
    const std::pair<int, const char*> masks[]
        = { { 0x67, "0x###" }, { 0x80, "0x####" }, { 0x68, "0x### ####" }, { 0x70, "0x# #### ####" },
              { 0x7F, "0x# #### #### ####" }, { 0x81, "0x# #### #### #### #### ####" }, { 0x7D, "0x#" } };
    for (auto [n, mask] : masks)
        EXPECT_EQ(Pid(n).Format, QString::fromLatin1(mask)) << n;
}

TEST_F(ObdPidTable, DefiningBeyondTheEndGrowsTheTableWithDefaultDescriptors)
{
    // The table ends at 135, so defining 140 must also create 136 to 139. The size, offset and
    // scale given here are read back at the end of the test.
    Model.Obd().DefinePid(140, 3, 1.5, 2.5, 4, "##0");
    ASSERT_EQ(Model.Obd().Pids.size(), 141u);
    // An entry in the gap keeps number 0 instead of its index, scale 1 and no data bytes, so its
    // value is 0.
    const TPidObd& gap = Pid(137);
    EXPECT_EQ(gap.Pid, 0);
    EXPECT_EQ(gap.Scale, 1.0);
    EXPECT_EQ(gap.DataSize(), 0u);
    EXPECT_EQ(gap.PidValueText(true), QStringLiteral("0")) << "no mask: the plain number";
    EXPECT_EQ(Pid(140).Offset, 1.5);
    EXPECT_EQ(Pid(140).Scale, 2.5);
    EXPECT_EQ(Pid(140).DataSize(), 3u);
}

TEST(TPidObd, RawValuesReadBigEndianWithinTheData)
{
    TPidObd pid;
    // The first byte is the most significant: FF FE is 65534, or -2 when read as signed.
    pid.Data = { 0xFF, 0xFE, 0x00, 0x01 };
    EXPECT_EQ(pid.GetRawValue(2, 0, true), -2);
    EXPECT_EQ(pid.GetRawValue(2, 0, false), 65534);
    // Count 0 takes all the data. The four bytes make 4294836225, which needs a result wider than
    // 32 bits.
    EXPECT_EQ(pid.GetRawValue(0, 0, false), 0xFFFE0001);
    EXPECT_EQ(pid.GetRawValue(2, 3, false), 0) << "runs past the end";
    EXPECT_EQ(pid.GetRawValue(1, 4, false), 0) << "starts past the end";
    EXPECT_EQ(pid.GetRawValue(1, 3, false), 1);
    pid.Data = { 0x80, 0x00, 0x01 };
    // The sign is taken from the top bit of the bytes read, even for a width with no matching
    // integer type: 0x800001 is 8388609, less 2^24 gives -8388607.
    EXPECT_EQ(pid.GetRawValue(3, 0, true), -8388607);
    // With nine bytes, count 0 asks for more than 64 bits hold and yields 0, while an explicit
    // count of 8 from position 1 still fits exactly.
    pid.Data.assign(9, 0x11);
    EXPECT_EQ(pid.GetRawValue(0, 0, false), 0) << "more than 8 bytes";
    EXPECT_EQ(pid.GetRawValue(8, 1, true), 0x1111111111111111);
    EXPECT_EQ(pid.ScaledRawValue(1, 0, false, -40, 2), -40 + 2 * 0x11);
}

TEST(TPidObd, SetDataCopiesOnlyWhatFits)
{
    const std::uint8_t source[] = { 1, 2, 3, 4, 5 };
    // Position counts in the destination, not the source: position 1 with count 2 puts source
    // bytes 1 and 2 into places 1 and 2. An explicit count that does not fit copies nothing at
    // all, unlike count 0 with a short source, which copies what there is.
    struct Case {
        unsigned Length, Position, Count;
        std::vector<std::uint8_t> Expected;
        // clang-format off
    } const cases[] = {
        { 5, 0, 0, { 1, 2, 3, 4 } },      // count 0: the data size
        { 2, 0, 0, { 1, 2, 0, 0 } },      // a short source fills what it has
        { 5, 1, 2, { 0, 1, 2, 0 } },
        { 5, 3, 2, { 0, 0, 0, 0 } },      // fewer than count bytes remain
        { 5, 4, 1, { 0, 0, 0, 0 } },      // position outside
        { 0, 0, 0, { 0, 0, 0, 0 } },
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new descriptor filled with zeros for each case. The source holds no zero, so a 0 in
        // the result marks a byte that was not written.
        TPidObd pid;
        pid.Data.assign(4, 0);
        pid.SetData(source, c.Length, c.Position, c.Count);
        EXPECT_EQ(pid.Data, c.Expected) << c.Length << " " << c.Position << " " << c.Count;
    }
}

TEST(TPidObd, FuelSystemStatusNamesOneStateOrNone)
{
    // The last four pairs fix what happens with combined or unknown bits: 0x10 wins over 0x02, and
    // 0x08 over 0x04, but 0x01 with 0x02 names no state.
    const std::pair<std::uint8_t, const char*> cases[]
        = { { 0x00, "OFF" }, { 0x01, "OL" }, { 0x02, "CL" }, { 0x04, "OLL" }, { 0x08, "OLF" }, { 0x10, "CLE" },
              { 0x03, "-" }, { 0x12, "CLE" }, { 0x0C, "OLF" }, { 0x20, "-" } };
    // The bits are widened to int for the message because a uint8_t would print as a character.
    for (auto [bits, text] : cases)
        EXPECT_EQ(TPidObd::FuelSystemStatusText(bits), QString::fromLatin1(text)) << int(bits);
}

TEST_F(ObdPidTable, ValueTexts)
{
    // FormatSettings is shared by the whole program, and the expected texts need a point for
    // decimals and a comma for thousands.
    FormatSettings = TFormatSettings();
    Pid(0x0D).Unit = QStringLiteral("km/h");
    // The texts follow from the bytes. For PID 0x0C, 0x1AF8 is 6904, divided by 4 gives 1,726. For
    // 0x34, the second word 0x7F80 lies 128 below 0x8000, and 128 / 256 gives -0.500 mA. For 0x01,
    // the top bit of the first byte switches between CHECK ON and CHECK OFF.
    struct Case {
        int Pid;
        std::vector<std::uint8_t> Data;
        bool WithUnit;
        QString Expected;
        // clang-format off
    } const cases[] = {
        { 0x01, { 0x81, 0x07, 0x65, 0x00 }, false, QStringLiteral("0x81076500 CHECK ON") },
        { 0x01, { 0x7F, 0x07, 0x65, 0x00 }, false, QStringLiteral("0x7F076500 CHECK OFF") },
        { 0x03, { 0x02, 0x00 }, true, QStringLiteral("CL; OFF") },
        { 0x05, { 0x00 }, false, QStringLiteral("-40") },
        { 0x0C, { 0x1A, 0xF8 }, false, QStringLiteral("1,726") },
        { 0x14, { 0x5A, 0x80 }, true, QStringLiteral("0.450V; 0.0 %") },
        { 0x1C, { 1 }, false, QStringLiteral("1: OBD-II as defined by the CARB") },
        { 0x1C, { 33 }, false, QStringLiteral("33: Heavy Duty Euro OBD Stage VI (HD EOBD-IV)") },
        { 0x1C, { 0 }, false, QStringLiteral("0") },
        { 0x1C, { 40 }, false, QStringLiteral("40") },
        { 0x24, { 0x80, 0x00, 0x40, 0x00 }, false, QStringLiteral("2,000.0 mV; 1.000") },
        { 0x34, { 0x80, 0x00, 0x7F, 0x80 }, false, QStringLiteral("-0.500 mA; 1.000") },
        { 0x32, { 0xFF, 0xFF }, false, QStringLiteral("-0.00025") },
        { 0x4F, { 1, 2, 3, 4 }, false, QStringLiteral("1; 2 V; 3 mA; 40 kPa") },
        { 0x50, { 5, 6, 7, 8 }, false, QStringLiteral("50 g/s; 6; 7; 8") },
        { 0x55, { 0x00, 0x80 }, false, QStringLiteral("-100.0 %; 0.0 %") },
        { 0x64, { 0, 125, 200, 255, 9 }, false, QStringLiteral("-125 %; 0 %; 75 %; 130 %") },
        { 0x7C, { 0x01, 0x90, 0, 0, 0, 0, 0, 0, 0xAB }, false, QStringLiteral("0.0 °C (0x0190000000000000AB)") },
        { 0x02, { 0x12, 0x34 }, true, QStringLiteral("0x1234") },
        { 0x70, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, false, QStringLiteral("0x01 02030405 06070809") },
        { 0x0D, { 88 }, true, QStringLiteral("88 km/h") },
        { 0x0D, { 88 }, false, QStringLiteral("88") },
    };
    // clang-format on
    for (const Case& c : cases) {
        TPidObd& pid = WithData(c.Pid, c.Data);
        EXPECT_EQ(pid.PidValueText(c.WithUnit), c.Expected) << "PID " << c.Pid;
    }
    // A hexadecimal PID with a unit puts it after a blank.
    TPidObd& hex = WithData(0x12, { 0xAB });
    // The blank belongs to the unit: PID 0x02 above asks for its unit while it has none, and its
    // text ends with the last digit.
    hex.Unit = QStringLiteral("u");
    EXPECT_EQ(hex.PidValueText(true), QStringLiteral("0xAB u"));
}

} // namespace
