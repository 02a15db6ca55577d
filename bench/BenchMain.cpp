// Runs the benchmarks inside the platform's application object, then prints
// the figure lines they gathered.
#include "bench/Figures.h"
#include "platform/vcl/TQtApplication.h"

#include <benchmark/benchmark.h>
#include <cstdio>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TQtApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& line : Figures::Pending())
        std::printf("%s\n", line.c_str());
    return 0;
}
