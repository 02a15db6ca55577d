/*
 * Gives registry-style access to a store: one key is open at a time, and values are written into
 * it. Resolve turns a caller's key into a path from the store's root, Change on the store applies
 * each modification, and CloseKey flushes the store. Each outcome that passes through Result is
 * kept in lastError_, and success comes back as true.
 */
#include "platform/registry/TRegistry.h"

#include "platform/registry/TRegistryStore.h"

#include <QRegularExpression>
#include <QtEndian>

#include <bit>

using namespace Registry;

TRegKey HKeyCurrentUser()
{
    return TRegKey{ &TRegistryStore::CurrentUser(), QString() };
}

TRegistry::TRegistry() : root_(HKeyCurrentUser())
{
}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(const TRegKey& root)
{
    // Closed before root_ changes, since the flush must reach the store that the open key belongs
    // to.
    CloseKey();
    root_ = root;
}

TRegKey TRegistry::CurrentKey() const
{
    return open_ ? TRegKey{ root_.Root, path_ } : TRegKey{};
}

bool TRegistry::Result(int32_t code)
{
    lastError_ = code;
    return code == ERROR_SUCCESS;
}

bool TRegistry::Resolve(const QString& key, QString& path) const
{
    static const QRegularExpression outerBackslashes(QStringLiteral(R"(^\\+|\\+$)"));
    const QString relative = QString(key).remove(outerBackslashes);
    // A leading backslash starts from the root key, otherwise the open key is the base. With "A"
    // open below an empty root path, "B" gives "A\B" and "\B\" gives "B"; an empty key gives "A"
    // itself.
    const QString base = open_ && !key.startsWith(u'\\') ? path_ : root_.Path;
    path = base.isEmpty() || relative.isEmpty() ? base + relative : base + u'\\' + relative;
    return root_ && TRegistryHive::IsValidKeyPath(path);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    QString path;
    if (!Resolve(key, path))
        return Result(ERROR_INVALID_PARAMETER);
    if (!root_.Root->Hive().KeyExists(path)) {
        if (!canCreate)
            return Result(ERROR_FILE_NOT_FOUND);
        root_.Root->Change([path](TRegistryHive& hive) {
            hive.CreateKey(path);
            return true;
        });
    }
    // Closed only now, so that a failed open keeps the previous key, and before path_ is set,
    // because CloseKey clears it.
    CloseKey();
    open_ = true;
    path_ = path;
    return Result(ERROR_SUCCESS);
}

void TRegistry::CloseKey()
{
    if (!open_)
        return;
    root_.Root->Flush();
    open_ = false;
    path_.clear();
}

bool TRegistry::DeleteKey(const QString& key)
{
    QString path;
    // An empty path is the store's root, which cannot be deleted.
    if (!Resolve(key, path) || path.isEmpty())
        return Result(ERROR_INVALID_PARAMETER);
    const bool deleted = root_.Root->Change([path](TRegistryHive& hive) { return hive.DeleteTree(path); });
    return Result(deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
}

bool TRegistry::Write(const QString& name, const TRegistryValue& value)
{
    const TRegKey key = CurrentKey();
    if (!key)
        return Result(ERROR_INVALID_HANDLE);
    if (!TRegistryHive::IsValidValueName(name))
        return Result(ERROR_INVALID_PARAMETER);
    const bool written
        = key.Root->Change([key, name, value](TRegistryHive& hive) { return hive.SetValue(key.Path, name, value); });
    // The key can have been deleted since it was opened, as opening keeps only its path.
    return Result(written ? ERROR_SUCCESS : ERROR_KEY_DELETED);
}

bool TRegistry::WriteInteger(const QString& name, int32_t value)
{
    // Fixed byte order on every machine: -1 is stored as ff ff ff ff, and 3 as 03 00 00 00.
    const quint32 le = qToLittleEndian(static_cast<quint32>(value));
    return Write(name, { REG_DWORD, QByteArray(reinterpret_cast<const char*>(&le), sizeof le) });
}

bool TRegistry::WriteBool(const QString& name, bool value)
{
    return WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::WriteFloat(const QString& name, double value)
{
    // The bits of the double as eight little-endian bytes: 2.5 is stored as 00 00 00 00 00 00 04
    // 40.
    const quint64 le = qToLittleEndian(std::bit_cast<quint64>(value));
    return Write(name, { REG_BINARY, QByteArray(reinterpret_cast<const char*>(&le), sizeof le) });
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    return Write(name, TRegistryValue::FromString(value));
}

bool TRegistry::WriteBinaryData(const QString& name, const void* data, uint32_t size)
{
    // Null data is accepted with size 0 and writes an empty value.
    if (size > 0 && !data)
        return Result(ERROR_INVALID_PARAMETER);
    return Write(name, { REG_BINARY, QByteArray(static_cast<const char*>(data), size) });
}
