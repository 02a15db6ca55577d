#pragma once
// What one settings or recording archive holds, member by member, as plain
// bytes: the writer fills it from the model, the reader from a file.
#include "controller/archive/ArchiveFormat.h"

#include <QByteArray>

#include <optional>

struct TArchiveContent {
    std::int32_t Version = ArchiveFormat::WrittenVersion;
    // The kind of file it was read as (0 settings, 1 recording, -1 other).
    std::int32_t Kind = ArchiveFormat::SettingsKind;
    // "set", cut into its sections.
    ArchiveFormat::TSections Sections;
    // "scope" ("trs.trs" in layout 0): the recording, at most 10 MiB.
    std::optional<QByteArray> Recording;
    // "morvobdscanner": the OBD-scanner ring.
    std::optional<QByteArray> ObdScanner;
    // "rsp" ("rsp.rsp" in layout 0): the operating-state log as 8-bit text.
    std::optional<QByteArray> OperatingLog;
    // "morvobdscannerInfo": the OBD module's identification reply, then its
    // settings block (64 + 256 bytes).
    std::optional<QByteArray> ObdModuleInfo;
};
