#pragma once
// The closing lines every benchmark prints, one per figure, so that scripts
// can read and compare them from run to run:
//   figure <name> <value> <unit> [baseline <value> <unit>] [ratio <value>]
// Benchmarks add their figures while they run; they print after the table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace Figures {

// The controller's line, 19200 baud at 11 bits a byte: the baseline of the
// figures that compare with the time bytes take on the wire.
constexpr double LineBytesPerSecond = 19200.0 / 11.0;

inline std::vector<std::string>& Pending()
{
    static std::vector<std::string> lines;
    return lines;
}

// The processor time of the whole process, as a clock: what the figures of
// work done in the window's thread measure, so that other work on a shared
// machine does not count as theirs.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CpuClock>;
    static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

// Google Benchmark runs a function again while it sizes its iterations: a
// figure added again replaces the one of the same name, so only the last
// run's figure stays.
inline void Put(const std::string& name, const char* line)
{
    auto& lines = Pending();
    const std::string prefix = "figure " + name + " ";
    std::erase_if(lines, [&prefix](const std::string& earlier) { return earlier.starts_with(prefix); });
    lines.push_back(line);
}

inline void Add(const std::string& name, double value, const std::string& unit)
{
    char line[512];
    std::snprintf(line, sizeof line, "figure %s %.6g %s", name.c_str(), value, unit.c_str());
    Put(name, line);
}

inline void AddRatio(const std::string& name, double value, const std::string& unit, double baseline,
    const std::string& baselineUnit)
{
    char line[512];
    std::snprintf(line, sizeof line, "figure %s %.6g %s baseline %.6g %s ratio %.4g", name.c_str(), value, unit.c_str(),
        baseline, baselineUnit.c_str(), baseline != 0 ? value / baseline : 0.0);
    Put(name, line);
}

// The p-th percentile (0..100) of the samples, by nearest rank.
inline double Percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<size_t>(p / 100.0 * static_cast<double>(samples.size()));
    return samples[std::min(rank, samples.size() - 1)];
}

} // namespace Figures
