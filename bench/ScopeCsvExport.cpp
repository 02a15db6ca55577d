// The oscilloscope's recording exported as CSV: 81,920 records of an
// eight-cylinder engine, in MB/s of file written. The baseline, measured in
// the same run, writes the same fields of the same records through a bare
// QTextStream with the same locale.
#include "bench/Figures.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "pages/TScopeCsv.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Clock = Figures::CpuClock;
// A recording holds 81,920 × 128 = 10,485,760 bytes; both benchmarks read the same ones.
constexpr int Records = 81920, RecordSize = 128, Cylinders = 8;
// Set by BareTextStream and read by ScopeCsvExport, so it stays 0 unless the baseline has run
// first.
double bareMBs = 0;

// Stores the low byte first, as Word reads it back: 900 (0x384) becomes 0x84, 0x03. Bits above the
// sixteenth are dropped.
void PutWord(std::uint8_t* At, int Value)
{
    At[0] = static_cast<std::uint8_t>(Value);
    At[1] = static_cast<std::uint8_t>(Value >> 8);
}

// Item A of 10 bytes, item B of 16 analog bytes, item C with each
// cylinder's petrol and gas time.
const std::vector<std::uint8_t>& Bytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> all(std::size_t{ Records } * RecordSize);
        for (int r = 0; r < Records; ++r) {
            std::uint8_t* record = all.data() + static_cast<std::size_t>(r) * RecordSize;
            // Each item is a length byte followed by its data: 10 here puts the data at 8 to 17,
            // the next length at 18 and its data at 19 to 34, then the last length at 35. Bytes
            // not set stay zero.
            record[7] = 10;
            record[8] = static_cast<std::uint8_t>(r / 300 % 4);
            PutWord(record + 12, 80 + r % 300);
            record[14] = static_cast<std::uint8_t>(r % 100);
            record[18] = 16;
            for (int i = 0; i < 8; ++i)
                PutWord(record + 19 + 2 * i, static_cast<int>(400 + 300 * std::sin(r / (20.0 + i))));
            // Two words for each cylinder make 32 bytes, at 36 to 67, well inside the 128-byte
            // record.
            record[35] = 4 * Cylinders;
            for (int c = 0; c < Cylinders; ++c) {
                PutWord(record + 36 + 4 * c, 900 + (r + c) % 700);
                PutWord(record + 38 + 4 * c, 30 + (r + c) % 60);
            }
        }
        return all;
    }();
    return bytes;
}

int Word(const std::uint8_t* At)
{
    return At[0] | At[1] << 8;
}

double MBs(benchmark::State& state, const QString& Path, const std::function<void()>& Write)
{
    const auto start = Clock::now();
    for (auto _ : state)
        Write();
    // Time is taken over the whole loop, while the size is read once afterwards, so Write must
    // replace the file on every call rather than append to it.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double megabytes
        = static_cast<double>(QFileInfo(Path).size()) * static_cast<double>(state.iterations()) / 1e6;
    return seconds > 0 ? megabytes / seconds : 0;
}

void BareTextStream(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bare.csv"));
    QLocale locale;
    // Without this, a locale that groups digits could write 3790 with a separator in it.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    bareMBs = MBs(state, path, [&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Declared after the file, so it is destroyed first and flushes its buffered text while
        // the file is still open.
        QTextStream out(&file);
        out.setLocale(locale);
        out << QStringLiteral("h") << '\n';
        for (int r = 0; r < Records; ++r) {
            const std::uint8_t* record = Bytes().data() + static_cast<std::size_t>(r) * RecordSize;
            const std::uint8_t* analog = record + 19;
            out << (record[8] & 3) << ';' << Word(record + 12) * 10 << ';' << record[14];
            for (int i = 0; i < 4; ++i)
                out << ';' << Word(analog + 2 * i) * 0.01;
            out << ';' << analog[8] * 0.02 << ';' << Word(analog + 10) - 128 << ';' << Word(analog + 12) - 128 << ';'
                << Word(analog + 14) * 0.005;
            // Cylinder times get two fixed decimals: a stored 900 gives 900 * 0.004, written as
            // 3.60 with a point as decimal sign.
            out.setRealNumberNotation(QTextStream::FixedNotation);
            out.setRealNumberPrecision(2);
            for (int c = 0; c < Cylinders; ++c)
                out << ';' << Word(record + 36 + 4 * c) * 0.004 << ';' << Word(record + 38 + 4 * c) * 0.1;
            // Number settings stay on the stream, so without this reset the next record's analog
            // values would also be written with two fixed decimals.
            out.setRealNumberNotation(QTextStream::SmartNotation);
            out.setRealNumberPrecision(15);
            out << '\n';
        }
    });
}

void ScopeCsvExport(benchmark::State& state)
{
    TModulJezyka language;
    language.LoadLanguage(TModulJezyka::LanguageRussian);
    TScope scope(nullptr);
    scope.LoadRecords(Bytes().data(), static_cast<std::uint32_t>(Bytes().size()), 100, RecordSize);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scope.csv"));
    // Building the lines and saving them are both timed; loading the recording is not.
    const double mbs = MBs(state, path, [&] { TScopeCsv::Save(path, TScopeCsv::Lines(scope, language)); });
    if (QFileInfo(path).size() == 0)
        state.SkipWithError("nothing written");
    Figures::AddRatio("scope.csv_export", mbs, "MB/s", bareMBs, "MB/s");
}

// Benchmarks run in the order they are registered, so the baseline comes first and its speed is
// ready for the ratio.
BENCHMARK(BareTextStream)->Unit(benchmark::kMillisecond);
BENCHMARK(ScopeCsvExport)->Unit(benchmark::kMillisecond);

} // namespace
