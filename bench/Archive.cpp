// Saving and loading a recording archive with a full 10 MiB recording, in
// MB/s of member bytes, against 7-Zip (7zz) compressing and testing the same
// members with AES-256 in the same run.
#include "bench/Figures.h"
#include "controller/TSterownik.h"
#include "controller/archive/ArchiveFile.h"
#include "controller/archive/ArchivePassword.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// The model is static so that the table reference handed out stays valid after the call.
const ArchiveFormat::TSectionSizeTable& Sizes()
{
    static const TSterownik model{ TControllerEventHandler() };
    return model.Archives().ArchiveLayout;
}

// Live records as a drive gives them: slowly moving values, a counter, noise.
const TArchiveContent& Content()
{
    // Built once, on the first call. SevenZipSave, registered first, makes that call before its
    // timing starts, so a full run times no construction.
    static const TArchiveContent content = [] {
        TArchiveContent c;
        // Each section is filled with its own number. The sizes are those of layout 6, which the
        // header, the joined set and the save below must use too.
        for (int n = 1; n <= ArchiveFormat::SectionCount; ++n)
            c.Sections[n] = QByteArray(Sizes()[6][ArchiveFormat::SizeEntry(n)], char(n));
        QByteArray recording(ArchiveFormat::RecordingCapacity, '\0');
        std::uint32_t noise = 12345;
        for (qsizetype r = 0; r < recording.size() / 128; ++r) {
            char* record = recording.data() + r * 128;
            for (int i = 0; i < 128; ++i) {
                // The fixed seed gives every run the same bytes; the unsigned product wraps by
                // design.
                noise = noise * 1103515245u + 12345u;
                const double wave = std::sin(static_cast<double>(r) / (20.0 + i)) * 40.0;
                // Bytes 0 to 5 hold their own index. The others lie between 60 and 143: 100, a
                // wave of -40 to 40, and noise of 0 to 3. In record 0 the wave is 0, so they are
                // 100 to 103.
                record[i] = static_cast<char>(i < 6 ? i : 100 + static_cast<int>(wave) + ((noise >> 28) & 3));
            }
        }
        c.Recording = recording;
        c.ObdScanner = QByteArray(ArchiveFormat::ObdScannerSize, '\0');
        c.OperatingLog = QByteArray("12;3.500\r\n");
        return c;
    }();
    return content;
}

// Counts the bytes before compression. Both programs are rated by this one number, so their ratio
// depends on time alone.
double MemberBytes()
{
    const TArchiveContent& c = Content();
    return static_cast<double>(
        13952 + ArchiveFormat::HeaderSize + c.Recording->size() + c.ObdScanner->size() + c.OperatingLog->size());
}

// Lives until the process ends, because the load benchmarks read archives that the save benchmarks
// left here.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString OurFile()
{
    return Folder().filePath("ours.Scope");
}

const QDateTime Stamp = QDateTime::currentDateTime();

// Each benchmark leaves its rate here; the 7-Zip ones must run first, or the ratios are given a
// baseline of 0.
double saveMBps = 0, loadMBps = 0, sevenSaveMBps = 0, sevenLoadMBps = 0;

// Times the whole loop with its own clock, because the rate is needed as a number for the figures.
// With 10.5e6 member bytes, 5 iterations in 2 s give 26.25 MB/s.
template <class Body>
double MBps(benchmark::State& state, Body body)
{
    const auto start = Clock::now();
    for (auto _ : state)
        body();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MemberBytes()));
    return seconds > 0 ? static_cast<double>(state.iterations()) * MemberBytes() / 1e6 / seconds : 0;
}

// The members as files, for 7-Zip.
QStringList MemberFiles()
{
    const TArchiveContent& c = Content();
    const std::pair<const char*, QByteArray> members[] = {
        { "header", ArchiveFormat::Header(6) },
        { "set", ArchiveFormat::JoinSections(c.Sections, Sizes()[6]) },
        { "scope", *c.Recording },
        { "morvobdscanner", *c.ObdScanner },
        { "rsp", *c.OperatingLog },
    };
    QStringList files;
    QDir().mkpath(Folder().filePath("members"));
    for (const auto& [name, data] : members) {
        // The file closes at the end of each pass, so its data is flushed before 7zz reads it.
        QFile file(Folder().filePath(QStringLiteral("members/") + name));
        file.open(QIODevice::WriteOnly);
        file.write(data);
        files << file.fileName();
    }
    return files;
}

// False when 7zz is not found, does not finish within 120 s or exits with anything but 0. The time
// to find and start the program counts in the measurement.
bool SevenZip(const QStringList& Arguments)
{
    const QString program = QStandardPaths::findExecutable("7zz");
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, Arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

void SevenZipSave(benchmark::State& state)
{
    const QStringList files = MemberFiles();
    const QString archive = Folder().filePath("7zz.zip");
    bool ok = true;
    sevenSaveMBps = MBps(state, [&] {
        // The "a" command adds to an existing archive, so the old one goes first and each pass
        // compresses from nothing.
        QFile::remove(archive);
        ok = ok && SevenZip(QStringList{ "a", "-tzip", "-mem=AES256", "-p" + ArchivePassword(), archive } + files);
    });
    if (!ok)
        state.SkipWithError("7zz is missing or failed");
}

// The "t" command unpacks and checks the members without writing them out. It needs the archive
// SevenZipSave left.
void SevenZipLoad(benchmark::State& state)
{
    const QString archive = Folder().filePath("7zz.zip");
    bool ok = true;
    sevenLoadMBps = MBps(state, [&] { ok = ok && SevenZip({ "t", "-p" + ArchivePassword(), archive }); });
    if (!ok)
        state.SkipWithError("7zz is missing or failed");
}

void ArchiveSave(benchmark::State& state)
{
    saveMBps = MBps(state, [] { ArchiveFile::Save(OurFile(), ArchiveFile::Write(Content(), Sizes()[6], Stamp)); });
    Figures::AddRatio("archive.save.throughput", saveMBps, "MB/s", sevenSaveMBps, "MB/s");
}

// Reads the file ArchiveSave left, so it cannot run on its own.
void ArchiveLoad(benchmark::State& state)
{
    loadMBps = MBps(state, [] {
        const TArchiveContent content
            = ArchiveFile::Read(ArchiveFile::Load(OurFile()), ArchiveFormat::RecordingKind, Sizes());
        benchmark::DoNotOptimize(content.Recording->constData());
    });
    Figures::AddRatio("archive.load.throughput", loadMBps, "MB/s", sevenLoadMBps, "MB/s");
}

// Benchmarks run in the order of registration: baselines before the ratios that use them, saves
// before loads.
BENCHMARK(SevenZipSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SevenZipLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ArchiveSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ArchiveLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
