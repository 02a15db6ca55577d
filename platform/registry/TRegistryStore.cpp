#include "platform/registry/TRegistryStore.h"

#include "platform/registry/RegistryFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Registry;

namespace {

// Locks "<file>.lock" exclusively against every other writer, in this process
// or another, until the descriptor closes; -1 when the folder cannot be
// written. The lock file stays: removing it would let two writers lock two
// different files.
int LockFile(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path + QStringLiteral(".lock"));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Tells a file replaced or changed since it was read.
std::array<qint64, 7> Stamp(const QString& Path)
{
    struct stat st;
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return {};
    return { static_cast<qint64>(st.st_dev), static_cast<qint64>(st.st_ino), st.st_size, st.st_mtim.tv_sec,
        st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec };
}

// Renames the file to the first free "<file>.damaged", "-2", "-3" ... without
// replacing anything; empty when it cannot be moved.
QString SetAside(const QString& Path)
{
    for (int n = 1; n <= 1000; ++n) {
        const QString backup = Path + QStringLiteral(".damaged") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        if (!QFileInfo::exists(backup))
            return QDir().rename(Path, backup) ? backup : QString();
    }
    return QString();
}

} // namespace

TRegistryStore::TRegistryStore(QString FilePath) : FPath(std::move(FilePath))
{
}

TRegistryStore::~TRegistryStore()
{
    Flush();
}

TRegistryStore& TRegistryStore::CurrentUser()
{
    static TRegistryStore store(qEnvironmentVariableIsEmpty("PELM_OPTIONS_FILE")
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/PELM/PELM-VUSK.reg")
            : qEnvironmentVariable("PELM_OPTIONS_FILE"));
    return store;
}

const TRegistryHive& TRegistryStore::Hive()
{
    Refresh();
    return FHive;
}

void TRegistryStore::Refresh()
{
    if (FLoaded && Stamp(FPath) == FStamp)
        return;
    // Writers replace the file under this lock; holding it, the file read is
    // the one that gets set aside when it is damaged. Without a folder there
    // is no lock file, and no options file either.
    const int lock = LockFile(FPath);
    Load();
    if (lock >= 0)
        ::close(lock);
}

void TRegistryStore::Load()
{
    const TFileStamp stamp = Stamp(FPath);
    FLoaded = true;
    TRegistryHive base;
    if (stamp != TFileStamp()) {
        QFile file(FPath);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QString error = file.error() == QFileDevice::NoError ? QString() : file.errorString();
        if (!error.isEmpty() || !RegistryFile::Parse(bytes, base, error)) {
            Damaged(stamp, error, RegistryFile::Readable(bytes));
            return;
        }
    }
    // This store's unsaved changes go on top of what the file holds now.
    for (const TChange& change : FPending)
        change(base);
    FHive = std::move(base);
    FStamp = stamp;
}

void TRegistryStore::Damaged(const TFileStamp& FileStamp, const QString& Reason, TRegistryHive Readable)
{
    // The options seen so far stay: the defaults when the file was damaged
    // from the start.
    TRegistryWarning warning{ TRegistryWarning::rwDamaged, QDir::toNativeSeparators(FPath), QString(),
        std::move(Readable) };
    QString log = QStringLiteral("The options file %1 cannot be used (%2); the options take their defaults.")
                      .arg(warning.Path, Reason);
    const QString backup = FWritable ? SetAside(FPath) : QString();
    FWritable = !backup.isEmpty();
    FStamp = FWritable ? Stamp(FPath) : FileStamp;
    warning.KeptAs = QDir::toNativeSeparators(backup);
    log += FWritable ? QStringLiteral(" It was kept as %1.").arg(warning.KeptAs)
                     : QStringLiteral(" The file was left as it is, and changed options will not be saved.");
    Warn(warning, log);
}

bool TRegistryStore::Change(TChange Edit)
{
    Refresh();
    if (!Edit(FHive))
        return false;
    FPending.push_back(std::move(Edit));
    if (!FFlushQueued && QCoreApplication::instance()) {
        FFlushQueued = true;
        QMetaObject::invokeMethod(
            &FFlushContext,
            [this] {
                FFlushQueued = false;
                Flush();
            },
            Qt::QueuedConnection);
    }
    return true;
}

int32_t TRegistryStore::Flush()
{
    if (FPending.empty())
        return ERROR_SUCCESS;
    if (!FWritable)
        return ERROR_ACCESS_DENIED;
    const QString folder = QFileInfo(FPath).absolutePath();
    QDir().mkpath(folder);
    const int lock = LockFile(FPath);
    if (lock < 0) {
        const TRegistryWarning warning{ TRegistryWarning::rwFolderNotWritable, QDir::toNativeSeparators(folder),
            QString() };
        Warn(warning,
            QStringLiteral("The options cannot be saved: the folder %1 cannot be written.").arg(warning.Path));
        return ERROR_ACCESS_DENIED;
    }
    if (Stamp(FPath) != FStamp)
        Load();
    const int32_t rc = FWritable ? Save() : ERROR_ACCESS_DENIED;
    ::close(lock);
    return rc;
}

int32_t TRegistryStore::Save()
{
    // Written aside, synced and renamed over the file by commit.
    QSaveFile file(FPath);
    const QByteArray bytes = RegistryFile::Format(FHive);
    const bool opened = file.open(QIODevice::WriteOnly);
    // Only the owner may read it: the options may hold an account's password.
    if (opened)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!opened || file.write(bytes) != bytes.size() || !file.commit()) {
        const TRegistryWarning warning{ TRegistryWarning::rwNotSaved, QDir::toNativeSeparators(FPath), QString() };
        Warn(warning, QStringLiteral("The options cannot be saved to %1.").arg(warning.Path));
        return ERROR_WRITE_FAULT;
    }
    FPending.clear();
    FStamp = Stamp(FPath);
    return ERROR_SUCCESS;
}

void TRegistryStore::Warn(const TRegistryWarning& Warning, const QString& LogText)
{
    if (FLastWarning == Warning)
        return;
    FLastWarning = Warning;
    qWarning().noquote() << LogText;
    FWarnings.push_back(Warning);
}

std::vector<TRegistryWarning> TRegistryStore::TakeWarnings()
{
    Refresh();
    return std::exchange(FWarnings, {});
}
