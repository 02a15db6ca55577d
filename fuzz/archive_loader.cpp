// Feeds mutated settings and recording archives to the archive reader: it
// must refuse them with an error or hand back members within their limits.
#include "controller/TSterownik.h"
#include "controller/archive/ArchiveFile.h"
#include "controller/archive/EArchiveError.h"

#include <QCoreApplication>

#include <cstdlib>

// Reads the same bytes once as each archive kind. A refusal by EArchiveError is a normal outcome
// and the loop goes on; a result outside its limits aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so that the application and the model are built once for all inputs;
    // QCoreApplication also needs argc and argv to live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_archive_loader";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static const TSterownik model{ TControllerEventHandler() };

    const QByteArray archive(reinterpret_cast<const char*>(data), qsizetype(size));
    for (std::int32_t kind : { ArchiveFormat::SettingsKind, ArchiveFormat::RecordingKind }) {
        try {
            const TArchiveContent content = ArchiveFile::Read(archive, kind, model.Archives().ArchiveLayout);
            if (content.Version < 0 || content.Version > ArchiveFormat::NewestVersion)
                std::abort();
            // Sections count from 1, and one may be longer than its layout size but not shorter.
            for (int n = 1; n <= ArchiveFormat::SectionCount; ++n)
                if (content.Sections[n].size() < model.Archives().ArchiveLayout[6][ArchiveFormat::SizeEntry(n)])
                    std::abort();
            if (content.Recording && content.Recording->size() > ArchiveFormat::RecordingCapacity)
                std::abort();
            if (content.ObdScanner && content.ObdScanner->size() > ArchiveFormat::ObdScannerSize)
                std::abort();
            // A settings archive must yield neither a recording nor scanner data.
            if ((content.Recording || content.ObdScanner) && kind == ArchiveFormat::SettingsKind)
                std::abort();
        } catch (const EArchiveError&) {
        }
    }
    return 0;
}
