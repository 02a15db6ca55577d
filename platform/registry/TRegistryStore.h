#pragma once
#include "platform/registry/TRegistryHive.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The registry root of the current user, kept in a text file (RegistryFile).
//
// The calls take key paths relative to the root and answer with the
// registry's result codes (Registry::ERROR_...). Changes take effect in memory
// at once and reach the file soon after: through a queued flush when the
// event loop runs, at Flush(), and when the store goes away. A flush locks the
// file, takes in what other writers (another copy of the program) stored
// meanwhile, applies this store's changes on top and replaces the file
// atomically (QSaveFile), so concurrent writers lose
// neither the file nor each other's values.
//
// A damaged or unreadable file gives the defaults (no values) and one warning:
// the file is renamed aside to "<file>.damaged" (or "-2", "-3" ...) and never
// overwritten; when it cannot be moved, this run saves nothing. The warning
// is logged and kept for the program to show (TakeWarning).
class TRegistryStore {
public:
    explicit TRegistryStore(QString filePath);
    ~TRegistryStore();
    TRegistryStore(const TRegistryStore&) = delete;
    TRegistryStore& operator=(const TRegistryStore&) = delete;

    // The store of the current user's options file (DefaultFilePath).
    static TRegistryStore& CurrentUser();
    // $PELM_OPTIONS_FILE when set, else PELM/PELM-VUSK.reg in the user's
    // configuration folder ($XDG_CONFIG_HOME, ~/.config).
    static QString DefaultFilePath();

    const QString& FilePath() const { return path_; }

    bool KeyExists(const QString& path);
    int32_t CreateKey(const QString& path);
    // Removes the key and everything below it.
    int32_t DeleteTree(const QString& path);

    int32_t SetValue(const QString& path, const QString& name, uint32_t type, const void* data, uint32_t size);
    // As the registry's value query: without a buffer only size and type are
    // given; a buffer smaller than the data gets nothing, ERROR_MORE_DATA and
    // the size needed in *size.
    int32_t QueryValue(const QString& path, const QString& name, void* buffer, uint32_t* size, uint32_t* type);
    // The index-th value of the key in name order; ERROR_NO_MORE_ITEMS past the last.
    int32_t EnumValue(const QString& path, uint32_t index, QString* name, uint32_t* type, QByteArray* data);
    int32_t DeleteValue(const QString& path, const QString& name);

    // Writes the pending changes now.
    int32_t Flush();

    // The warning about the file not yet taken, or an empty text; taking it clears it.
    QString TakeWarning();

private:
    struct TFileStamp {
        bool Exists = false;
        quint64 Device = 0, Inode = 0;
        qint64 Size = 0, ModifiedSec = 0, ModifiedNsec = 0, ChangedSec = 0, ChangedNsec = 0;
        bool operator==(const TFileStamp&) const = default;
    };
    using TChange = std::function<bool(TRegistryHive&)>;

    static TFileStamp Stamp(const QString& path);
    void Refresh();
    void Load();
    void Damaged(const TFileStamp& stamp, const QString& reason);
    QString SetAside();
    int32_t WriteFile(const QByteArray& bytes);
    int32_t Change(TChange change, int32_t failure);
    void QueueFlush();
    void Warn(const QString& text);

    QString path_;
    TRegistryHive hive_;
    std::vector<TChange> pending_;
    TFileStamp stamp_;
    bool loaded_ = false;
    bool writable_ = true;
    bool flushQueued_ = false;
    QString warning_;
    QString lastWarning_;
    QObject flushContext_;
};
