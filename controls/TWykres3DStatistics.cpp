/*
 * Turns the controller's petrol and gas maps into filtered display copies, then derives a
 * histogram, two regression slopes, proposed settings, advice flags and a verdict from those
 * copies. RefreshMapData drives the chain and asks for a repaint. The order matters: the histogram
 * and slopes read the finished copies, and the verdict reads the slopes. CurvesWithData stands
 * apart and reports, bit by bit, which of the requested curves hold anything.
 */
#include "controls/TWykres3D.h"

#include "controller/TSterownik.h"
#include "controls/CurveFit.h"

#include <cmath>
#include <cstdlib>

namespace {

// Each map is a 32 by 32 block of which only 20 by 25 cells are used. A Row here is a column of
// the drawn table, so cell (2, 3) is byte 67.
constexpr int Rows = 20, Columns = 25, Stride = 32;

using TMap = std::array<std::uint8_t, 1024>;

int At(int Row, int Column)
{
    return Row * Stride + Column;
}

// Count and sum of petrol - gas over the cells of a window holding both,
// and the counts of cells holding petrol and gas.
struct TWindow {
    int Petrol = 0, Gas = 0, Both = 0, Sum = 0;
};

TWindow CountWindow(const TMap& Petrol, const TMap& Gas, int FirstRow, int LastRow, int FirstColumn, int LastColumn)
{
    TWindow window;
    for (int r = FirstRow; r <= LastRow; ++r)
        for (int c = FirstColumn; c <= LastColumn; ++c) {
            const int p = Petrol[At(r, c)], g = Gas[At(r, c)];
            window.Petrol += p != 0;
            window.Gas += g != 0;
            if (p && g) {
                ++window.Both;
                window.Sum += p - g;
            }
        }
    return window;
}

// The least-squares slope of y over x; false when it has no denominator.
bool Slope(const std::vector<double>& X, const std::vector<double>& Y, double& Value)
{
    CurveFit::TLine line;
    // Zeroed first, so a failed fit leaves 0 instead of the previous slope.
    Value = 0;
    if (!CurveFit::FitLine(X, Y, line))
        return false;
    Value = line.Slope;
    return true;
}

} // namespace

void TWykres3D::RefreshMapData()
{
    ComputeMapStatistics();
    Invalidate();
}

// Clears outliers in rows 0 and 1 by comparing them with the mean of rows 2 to 9 in the same
// column, provided at least three of those are filled. With a mean of 40, a 20 or a 60 is cleared
// and a 45 stays. This part runs whether or not FFilterMaps is set.
void TWykres3D::FilterMaps(TMap& Petrol, TMap& Gas)
{
    for (int c = 0; c < Columns; ++c) {
        for (TMap* map : { &Petrol, &Gas }) {
            std::int64_t sum = 0;
            int count = 0;
            for (int r = 2; r <= 9; ++r)
                if (const int v = (*map)[At(r, c)]) {
                    sum += v;
                    ++count;
                }
            if (count > 2) {
                const double mean = static_cast<double>(sum / count);
                for (int r = 0; r <= 1; ++r) {
                    std::uint8_t& cell = (*map)[At(r, c)];
                    if (cell < 0.7 * mean || cell > 1.3 * mean)
                        cell = 0;
                }
            }
            // Runs after the outlier test, so values above 50 still counted in that column's mean.
            if (FFilterMaps && c == 0)
                for (int r = 0; r < Rows; ++r)
                    if ((*map)[At(r, 0)] > 50)
                        (*map)[At(r, 0)] = 0;
        }
    }
}

// Neighbours are read from Source, not Copy, so cells already changed don't affect later ones. A
// pair counts only if both cells are filled: 40 and 50 vertically give 45, 30 and 34 horizontally
// give 32, together 38. A filled 44 then becomes 38, while a 43, only 5 away, stays. Corners have
// no pair and keep their value.
void TWykres3D::SmoothMap(const TMap& Source, std::uint8_t* Copy, bool FillHoles) const
{
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            std::uint8_t& cell = Copy[At(r, c)];
            if ((cell != 0) == FillHoles)
                continue;
            int v = 0, h = 0;
            if (r > 0 && r < Rows - 1 && Source[At(r - 1, c)] && Source[At(r + 1, c)])
                v = (Source[At(r - 1, c)] + Source[At(r + 1, c)]) / 2;
            if (c > 0 && c < Columns - 1 && Source[At(r, c - 1)] && Source[At(r, c + 1)])
                h = (Source[At(r, c - 1)] + Source[At(r, c + 1)]) / 2;
            const int n = v && h ? (v + h) / 2 : v + h;
            if (FillHoles)
                cell = static_cast<std::uint8_t>(n);
            else if (n != 0 && std::abs(Source[At(r, c)] - n) > 5)
                cell = static_cast<std::uint8_t>(n);
        }
}

void TWykres3D::ComputeMapStatistics()
{
    if (!FController)
        return;
    // The filters work on a scratch copy: the model's learned maps are what
    // the controller holds and what an archive saves.
    TMap petrol = FController->PetrolMap, gas = FController->GasMap;
    FilterMaps(petrol, gas);
    FPetrolMap.fill(0);
    FGasMap.fill(0);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            FPetrolMap[At(r, c)] = petrol[At(r, c)];
            FGasMap[At(r, c)] = gas[At(r, c)];
        }
    if (FFilterMaps) {
        SmoothMap(petrol, FPetrolMap.data(), false);
        SmoothMap(gas, FGasMap.data(), false);
        // Fills cells that were empty after FilterMaps, including those it cleared.
        SmoothMap(petrol, FPetrolMap.data(), true);
        SmoothMap(gas, FGasMap.data(), true);
    }
    ComputeWindowsAndVerdict(ComputeHistogramAndSlopes());
}

bool TWykres3D::ComputeHistogramAndSlopes()
{
    // With no filled cell the minimum stays above the maximum, which marks an empty range.
    FHistMinBin = 20;
    FHistMaxBin = 0;
    for (auto& bins : FHistogram)
        bins.fill(0);
    bool extended = false;
    // The low-row fit starts with a point at the origin; the fit over all rows does not.
    std::vector<double> allP, allG, lowP{ 0 }, lowG{ 0 };
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const int p = FPetrolMap[At(r, c)], g = FGasMap[At(r, c)];
            extended = extended || p >= 200 || g >= 200;
            // Gas is binned by the petrol value when there is one, so petrol 47 and gas 52 both
            // land in bin 4 and can be compared there.
            const int bin = (p ? p : g) / 10;
            if (p || g) {
                FHistMinBin = std::min(FHistMinBin, bin);
                FHistMaxBin = std::max(FHistMaxBin, bin);
            }
            if (p) {
                FHistogram[2][bin] += p;
                ++FHistogram[0][bin];
            }
            if (g) {
                FHistogram[3][bin] += g;
                ++FHistogram[1][bin];
            }
            if (p && g) {
                allP.push_back(p);
                allG.push_back(g);
                if (r <= 9) {
                    lowP.push_back(p);
                    lowG.push_back(g);
                }
            }
        }
    const bool allValid = Slope(allP, allG, FSlopeAll);
    const bool lowValid = Slope(lowP, lowG, FSlopeLow);
    FProposedMixture = 0;
    if (allValid && lowValid) {
        // Slopes 1.25 and 1.0 with Img(95) at 90 give 101.25, cut to 101. A result outside 50 to
        // 200 becomes 0, meaning no proposal.
        const int proposal = static_cast<int>((FSlopeAll + FSlopeLow) * 0.5 * Img(95));
        FProposedMixture = proposal >= 50 && proposal <= 200 ? proposal : 0;
    }
    FExtendedRange = extended;
    return allValid && lowValid;
}

void TWykres3D::ComputeWindowsAndVerdict(bool SlopesValid)
{
    const TWindow idle = CountWindow(FPetrolMap, FGasMap, 1, 5, 1, 4);
    const TWindow high = CountWindow(FPetrolMap, FGasMap, 2, 11, 15, 24);
    FIdleDiffCount = idle.Both;
    FIdleDiffSum = idle.Sum;
    FHighDiffCount = high.Both;
    FHighDiffSum = high.Sum;

    FProposedIdle = 0;
    if (FIdleDiffCount) {
        // Integer division cuts toward zero: a sum of 29 over 4 cells gives 7 and lowers the
        // proposal by 2, while -18 over 4 gives -4 and raises it by 1.
        const int a = FIdleDiffSum / FIdleDiffCount;
        int proposal = Img(56);
        proposal -= (a > 3) + (a > 6);
        proposal += (a < -3) + (a < -6);
        FProposedIdle = proposal >= 98 && proposal <= 158 ? proposal : 0;
    }

    FAdviceFlags = 0;
    if (Advanced()) {
        if (!(Img(61) & 4))
            FAdviceFlags |= 1;
        if (idle.Petrol < 5 || high.Petrol < 7)
            FAdviceFlags |= 2;
        if (idle.Gas < 5 || high.Gas < 7)
            FAdviceFlags |= 4;
    }
    // A reading of -128 is excluded, so it does not count as a low temperature.
    if (FLiveTemperature < 50 && FLiveTemperature != -128 && Img(8) == 0)
        FAdviceFlags |= 8;
    if (Img(0) == 0 && Advanced()) {
        if (Img(95) > 120)
            FAdviceFlags |= 16;
        if (Img(95) < 80)
            FAdviceFlags |= 32;
    }

    FAdjustVerdict = 0;
    // Too few shared cells leave the verdict at 0, the same value as a good match. The idle window
    // is tested first and hides a deviation in the other.
    if (FIdleDiffCount >= 4 && FHighDiffCount >= 6) {
        const auto outside = [](double Slope) { return Slope < 0.95 || Slope > 1.05; };
        if (std::abs(FIdleDiffSum / FIdleDiffCount) > 3)
            FAdjustVerdict = 1;
        else if (std::abs(FHighDiffSum / FHighDiffCount) > 5
            || (SlopesValid && (outside(FSlopeAll) || outside(FSlopeLow))))
            FAdjustVerdict = 2;
    }
}

int TWykres3D::CurvesWithData(int Mask) const
{
    if (!FController)
        return 0;
    // The top bit of each byte is ignored, so a byte of 0x80 counts as empty.
    const auto lowBits = [this](int First, int Count, int Step) {
        for (int i = 0; i < Count; ++i)
            if (Img(First + i * Step) & 0x7F)
                return true;
        return false;
    };
    const int n = std::min<int>(Img(1), 8);
    int found = 0;
    if ((Mask & 0x01) && Img(29))
        found |= 0x01;
    if ((Mask & 0x02) && Img(179))
        found |= 0x02;
    if ((Mask & 0x04) && lowBits(96, n, 1))
        found |= 0x04;
    if ((Mask & 0x08) && lowBits(104, n, 1))
        found |= 0x08;
    if ((Mask & 0x10) && Img(129) && lowBits(129, 8, 2))
        found |= 0x10;
    if ((Mask & 0x20) && Img(144) && lowBits(145, 8, 2))
        found |= 0x20;
    if ((Mask & 0x40) && Img(160) && lowBits(161, 8, 2))
        found |= 0x40;
    if (Mask & 0x80) {
        // A correction of 100 is neutral; one differing cell inside the used 20 by 25 area is
        // enough.
        const auto corrected = [](const std::array<std::uint8_t, 1024>& Bank) {
            for (int c = 0; c < 20; ++c)
                for (int r = 0; r < 25; ++r)
                    if (Bank[c * 32 + r] != 100)
                        return true;
            return false;
        };
        if (corrected(FController->Bank1Correction) || ((Img(118) & 0x40) && corrected(FController->Bank2Correction)))
            found |= 0x80;
    }
    return found;
}
