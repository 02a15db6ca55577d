#pragma once
#include "platform/registry/TRegistryHive.h"
#include "platform/registry/TRegistryWarning.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The registry root of the current user, kept in a text file (RegistryFile).
//
// Changes take effect in memory at once and reach the file soon after:
// through a queued flush when the event loop runs, at Flush(), and when the
// store goes away. A flush locks the file, takes in what other writers
// (another copy of the program) stored meanwhile, applies this store's changes
// on top and replaces the file atomically (QSaveFile), so concurrent writers
// lose neither the file nor each other's values.
//
// A damaged or unreadable file gives the defaults (no values) and one warning:
// the file is renamed aside to "<file>.damaged" (or "-2", "-3" ...) and never
// overwritten; when it cannot be moved, this run saves nothing. The warning
// is logged and kept for the program to tell in its language (TakeWarnings),
// with what the file's readable lines still hold.
class TRegistryStore {
public:
    // An edit of the keys and values; false when it does not apply.
    using TChange = std::function<bool(TRegistryHive&)>;

    explicit TRegistryStore(QString FilePath);
    ~TRegistryStore();
    TRegistryStore(const TRegistryStore&) = delete;
    TRegistryStore& operator=(const TRegistryStore&) = delete;

    // The store of $PELM_OPTIONS_FILE when set, else of PELM/PELM-VUSK.reg
    // in the user's configuration folder ($XDG_CONFIG_HOME, ~/.config).
    static TRegistryStore& CurrentUser();

    const QString& FilePath() const { return FPath; }
    // The keys and values the file holds now, with this store's unsaved changes on top.
    const TRegistryHive& Hive();
    // Applies the edit at once and again, when saving, on top of what the
    // file then holds; false, and nothing to save, when it does not apply.
    bool Change(TChange Edit);
    // Writes the pending changes now.
    int32_t Flush();

    // The warnings about the file not yet taken, oldest first; taking them clears them.
    std::vector<TRegistryWarning> TakeWarnings();

private:
    using TFileStamp = std::array<qint64, 7>; // all zero: no file

    void Refresh();
    void Load();
    void Damaged(const TFileStamp& Stamp, const QString& Reason, TRegistryHive Readable);
    int32_t Save();
    void Warn(const TRegistryWarning& Warning, const QString& LogText);

    QString FPath;
    TRegistryHive FHive;
    std::vector<TChange> FPending;
    TFileStamp FStamp{};
    bool FLoaded = false;
    bool FWritable = true;
    bool FFlushQueued = false;
    std::vector<TRegistryWarning> FWarnings;
    std::optional<TRegistryWarning> FLastWarning;
    QObject FFlushContext;
};
