#include "platform/registry/TRegistryStore.h"

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TFileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Registry;

namespace {

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

bool ReadAll(const QString& path, QByteArray& bytes, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Renames without replacing an existing file.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: a hard link fails on an existing name too.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

TRegistryStore::TRegistryStore(QString filePath) : path_(std::move(filePath))
{
}

TRegistryStore::~TRegistryStore()
{
    Flush();
}

TRegistryStore& TRegistryStore::CurrentUser()
{
    static TRegistryStore store(DefaultFilePath());
    return store;
}

QString TRegistryStore::DefaultFilePath()
{
    const QString overridden = qEnvironmentVariable("PELM_OPTIONS_FILE");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/PELM/PELM-VUSK.reg");
}

TRegistryStore::TFileStamp TRegistryStore::Stamp(const QString& path)
{
    struct stat st;
    TFileStamp stamp;
    if (::stat(Native(path).constData(), &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    stamp.Size = st.st_size;
    stamp.ModifiedSec = st.st_mtim.tv_sec;
    stamp.ModifiedNsec = st.st_mtim.tv_nsec;
    stamp.ChangedSec = st.st_ctim.tv_sec;
    stamp.ChangedNsec = st.st_ctim.tv_nsec;
    return stamp;
}

void TRegistryStore::Refresh()
{
    if (loaded_ && Stamp(path_) == stamp_)
        return;
    // Writers replace the file under this lock; holding it, the file read is
    // the one that gets set aside when it is damaged. Without a folder there
    // is no lock file, and no options file either.
    TFileLock lock(path_ + QStringLiteral(".lock"));
    Load();
}

void TRegistryStore::Load()
{
    const TFileStamp stamp = Stamp(path_);
    loaded_ = true;
    TRegistryHive base;
    if (stamp.Exists) {
        QByteArray bytes;
        QString error;
        if (!ReadAll(path_, bytes, error) || !RegistryFile::Parse(bytes, base, error)) {
            Damaged(stamp, error);
            return;
        }
    }
    // This store's unsaved changes go on top of what the file holds now.
    for (const TChange& change : pending_)
        change(base);
    hive_ = std::move(base);
    stamp_ = stamp;
}

void TRegistryStore::Damaged(const TFileStamp& stamp, const QString& reason)
{
    // The options seen so far stay: the defaults when the file was damaged
    // from the start.
    QString text = QStringLiteral("The options file %1 cannot be used (%2); the options take their defaults.")
                       .arg(QDir::toNativeSeparators(path_), reason);
    const QString backup = writable_ ? SetAside() : QString();
    if (backup.isEmpty()) {
        writable_ = false;
        stamp_ = stamp;
        text += QStringLiteral(" The file was left as it is, and changed options will not be saved.");
    } else {
        stamp_ = Stamp(path_);
        text += QStringLiteral(" It was kept as %1.").arg(QDir::toNativeSeparators(backup));
    }
    Warn(text);
}

QString TRegistryStore::SetAside()
{
    const QByteArray from = Native(path_);
    for (int n = 1; n <= 1000; ++n) {
        const QString backup = path_ + QStringLiteral(".damaged") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (RenameNoReplace(from, Native(backup)))
            return backup;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

int32_t TRegistryStore::WriteFile(const QByteArray& bytes)
{
    // Written aside, synced and renamed over the file by commit.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return ERROR_ACCESS_DENIED;
    // Only the owner may read it: the options may hold an account's password.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

int32_t TRegistryStore::Flush()
{
    if (pending_.empty())
        return ERROR_SUCCESS;
    if (!writable_)
        return ERROR_ACCESS_DENIED;
    const QString folder = QFileInfo(path_).absolutePath();
    QDir().mkpath(folder);
    TFileLock lock(path_ + QStringLiteral(".lock"));
    if (!lock.Locked()) {
        Warn(QStringLiteral("The options cannot be saved: the folder %1 cannot be written.")
                 .arg(QDir::toNativeSeparators(folder)));
        return ERROR_ACCESS_DENIED;
    }
    if (Stamp(path_) != stamp_)
        Load();
    if (!writable_)
        return ERROR_ACCESS_DENIED;
    const int32_t rc = WriteFile(RegistryFile::Format(hive_));
    if (rc != ERROR_SUCCESS) {
        Warn(QStringLiteral("The options cannot be saved to %1.").arg(QDir::toNativeSeparators(path_)));
        return rc;
    }
    pending_.clear();
    stamp_ = Stamp(path_);
    return ERROR_SUCCESS;
}

void TRegistryStore::Warn(const QString& text)
{
    if (text == lastWarning_)
        return;
    lastWarning_ = text;
    qWarning().noquote() << text;
    warning_ = warning_.isEmpty() ? text : warning_ + u'\n' + text;
}

QString TRegistryStore::TakeWarning()
{
    Refresh();
    return std::exchange(warning_, QString());
}

void TRegistryStore::QueueFlush()
{
    if (flushQueued_ || !QCoreApplication::instance())
        return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        &flushContext_,
        [this] {
            flushQueued_ = false;
            Flush();
        },
        Qt::QueuedConnection);
}

int32_t TRegistryStore::Change(TChange change, int32_t failure)
{
    if (!change(hive_))
        return failure;
    pending_.push_back(std::move(change));
    QueueFlush();
    return ERROR_SUCCESS;
}

bool TRegistryStore::KeyExists(const QString& path)
{
    Refresh();
    return hive_.KeyExists(path);
}

int32_t TRegistryStore::CreateKey(const QString& path)
{
    Refresh();
    if (!TRegistryHive::IsValidKeyPath(path))
        return ERROR_INVALID_PARAMETER;
    if (hive_.KeyExists(path))
        return ERROR_SUCCESS;
    return Change(
        [path](TRegistryHive& hive) {
            hive.CreateKey(path);
            return true;
        },
        ERROR_SUCCESS);
}

int32_t TRegistryStore::DeleteTree(const QString& path)
{
    Refresh();
    if (path.isEmpty() || !TRegistryHive::IsValidKeyPath(path))
        return ERROR_INVALID_PARAMETER;
    return Change([path](TRegistryHive& hive) { return hive.DeleteTree(path); }, ERROR_FILE_NOT_FOUND);
}

int32_t TRegistryStore::SetValue(const QString& path, const QString& name, uint32_t type, const void* data,
    uint32_t size)
{
    Refresh();
    if (!TRegistryHive::IsValidValueName(name) || (size > 0 && !data))
        return ERROR_INVALID_PARAMETER;
    const TRegistryValue value{ type, size ? QByteArray(static_cast<const char*>(data), size) : QByteArray() };
    return Change([path, name, value](TRegistryHive& hive) { return hive.SetValue(path, name, value); },
        ERROR_KEY_DELETED);
}

int32_t TRegistryStore::QueryValue(const QString& path, const QString& name, void* buffer, uint32_t* size,
    uint32_t* type)
{
    Refresh();
    if (buffer && !size)
        return ERROR_INVALID_PARAMETER;
    if (!hive_.KeyExists(path))
        return ERROR_FILE_NOT_FOUND;
    const TRegistryValue* value = hive_.Value(path, name);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    const auto needed = static_cast<uint32_t>(value->Data.size());
    if (type)
        *type = value->Type;
    int32_t rc = ERROR_SUCCESS;
    if (buffer) {
        if (*size < needed)
            rc = ERROR_MORE_DATA;
        else if (needed)
            std::memcpy(buffer, value->Data.constData(), needed);
    }
    if (size)
        *size = needed;
    return rc;
}

int32_t TRegistryStore::EnumValue(const QString& path, uint32_t index, QString* name, uint32_t* type, QByteArray* data)
{
    Refresh();
    const TRegistryHive::TKey* key = hive_.Key(path);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    if (index >= key->Values.size())
        return ERROR_NO_MORE_ITEMS;
    const TRegistryHive::TNamedValue& named = std::next(key->Values.begin(), index)->second;
    if (name)
        *name = named.Name;
    if (type)
        *type = named.Value.Type;
    if (data)
        *data = named.Value.Data;
    return ERROR_SUCCESS;
}

int32_t TRegistryStore::DeleteValue(const QString& path, const QString& name)
{
    Refresh();
    return Change([path, name](TRegistryHive& hive) { return hive.DeleteValue(path, name); }, ERROR_FILE_NOT_FOUND);
}
