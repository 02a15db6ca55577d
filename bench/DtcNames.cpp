// Loading the trouble-code names (unzip, decode, parse into the map) against
// extracting the same member with libzip straight away and splitting it into
// lines with QString, in the same run.
#include "bench/Figures.h"
#include "foundation/TDtcNames.h"
#include "platform/rcdata/RcData.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <zip.h>

namespace {

// Two benchmarks time a load each and leave their mean in one of these two variables; whichever
// finishes then calls UpdateFigures, which adds the ratio once both are above zero. The variables
// outlive the benchmark calls, so the order of the two does not matter, and a run filtered to one
// of them adds no figure.
double namesMicros = 0;
double bareMicros = 0;

// Times the whole loop with its own clock and returns the mean. It returns 0 when no iteration
// ran, which UpdateFigures takes as not measured yet.
template <class Body>
double MicrosPerLoad(benchmark::State& state, Body body)
{
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    return state.iterations() ? micros / static_cast<double>(state.iterations()) : 0;
}

void UpdateFigures()
{
    if (namesMicros > 0 && bareMicros > 0)
        Figures::AddRatio("obd.dtc_names_load", namesMicros, "us", bareMicros, "us(libzip+split)");
}

// The member's bytes by libzip alone.
QByteArray Extract(const QByteArray& Archive)
{
    // The 0 passed with the buffer below tells libzip not to free it. The archive still belongs to
    // the caller and must stay alive until zip_close.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source
        = zip_source_buffer_create(Archive.constData(), static_cast<zip_uint64_t>(Archive.size()), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    QByteArray bytes;
    if (zip) {
        zip_stat_t stat;
        if (zip_stat(zip, "Dtc_eng.csv", 0, &stat) == 0) {
            // stat.size is the uncompressed size, so the array is made large enough before the
            // read.
            bytes.resize(static_cast<qsizetype>(stat.size));
            if (zip_file_t* file = zip_fopen(zip, "Dtc_eng.csv", 0)) {
                zip_fread(file, bytes.data(), stat.size);
                zip_fclose(file);
            }
        }
        zip_close(zip);
    } else {
        // A successful open takes over the source and zip_close releases it; after a failed open
        // it is still ours to free.
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return bytes;
}

void BM_LibzipAndSplit(benchmark::State& state)
{
    // Fetched before the timing starts, which leaves extracting, decoding and splitting in the
    // loop. A missing resource becomes an empty array, for which Extract returns no bytes.
    const QByteArray archive = RcData::Load(TDtcNames::EnglishId).value_or(QByteArray());
    bareMicros = MicrosPerLoad(state, [&] {
        const QStringList lines = QString::fromLatin1(Extract(archive)).split(QLatin1Char('\n'));
        benchmark::DoNotOptimize(lines);
    });
    UpdateFigures();
}

void BM_DtcNamesLoad(benchmark::State& state)
{
    // One object serves the whole loop, so iterations after the first load into an object that was
    // loaded before.
    TDtcNames names;
    namesMicros = MicrosPerLoad(state, [&] {
        names.Load(3);
        benchmark::DoNotOptimize(names.Count());
    });
    UpdateFigures();
}

} // namespace

BENCHMARK(BM_LibzipAndSplit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DtcNamesLoad)->Unit(benchmark::kMicrosecond);
