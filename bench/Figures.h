#pragma once
// The closing lines every benchmark prints, one per figure, so that scripts
// can read and compare them from run to run:
//   figure <name> <value> <unit> [baseline <value> <unit>] [ratio <value>]

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Figures {

inline void Print(const std::string& name, double value, const std::string& unit)
{
    std::printf("figure %s %.6g %s\n", name.c_str(), value, unit.c_str());
}

inline void PrintRatio(const std::string& name, double value, const std::string& unit, double baseline,
    const std::string& baselineUnit)
{
    std::printf("figure %s %.6g %s baseline %.6g %s ratio %.4g\n", name.c_str(), value, unit.c_str(), baseline,
        baselineUnit.c_str(), baseline != 0 ? value / baseline : 0.0);
}

// The p-th percentile (0..100) of the samples, by nearest rank.
inline double Percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(samples.size()));
    return samples[std::min(rank, samples.size() - 1)];
}

// Figures gathered while the benchmarks run, printed after the table.
inline std::vector<std::string>& Pending()
{
    static std::vector<std::string> lines;
    return lines;
}

} // namespace Figures
