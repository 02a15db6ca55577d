// Runs the benchmarks inside the platform's application object, then prints
// the figure lines they gathered.
#include "bench/Figures.h"
#include "platform/vcl/TQtApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The windows measured start from the program's defaults, never from the
    // user's own options (a port to connect to at start would open a message
    // box that waits for a click), and write nothing into them.
    QTemporaryDir options;
    if (qEnvironmentVariableIsEmpty("PELM_OPTIONS_FILE"))
        qputenv("PELM_OPTIONS_FILE", QFile::encodeName(options.filePath("PELM-VUSK.reg")));
    TQtApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& line : Figures::Pending())
        std::printf("%s\n", line.c_str());
    return 0;
}
