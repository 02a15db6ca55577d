#include "platform/registry/TRegistry.h"

#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryHive.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/registry/TRegistryValue.h"

#include <QtEndian>

#include <cstring>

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
    CloseKey();
    root_ = root;
}

TRegKey TRegistry::CurrentKey() const
{
    return open_ ? TRegKey{ root_.Root, path_ } : TRegKey{};
}

bool TRegistry::Resolve(const QString& key, QString& path) const
{
    QString relative = key;
    const bool absolute = relative.startsWith(u'\\');
    while (relative.startsWith(u'\\'))
        relative.remove(0, 1);
    while (relative.endsWith(u'\\'))
        relative.chop(1);
    if (!absolute && open_ && !path_.isEmpty())
        path = relative.isEmpty() ? path_ : path_ + u'\\' + relative;
    else
        path = root_.Path.isEmpty() || relative.isEmpty() ? root_.Path + relative : root_.Path + u'\\' + relative;
    return TRegistryHive::IsValidKeyPath(path);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    QString path;
    if (!root_ || !Resolve(key, path)) {
        lastError_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    if (canCreate)
        lastError_ = root_.Root->CreateKey(path);
    else
        lastError_ = root_.Root->KeyExists(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    if (lastError_ != ERROR_SUCCESS)
        return false;
    CloseKey();
    open_ = true;
    path_ = path;
    return true;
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
    if (!root_ || !Resolve(key, path)) {
        lastError_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    lastError_ = root_.Root->DeleteTree(path);
    return lastError_ == ERROR_SUCCESS;
}

bool TRegistry::Write(const QString& name, uint32_t type, const void* data, uint32_t size)
{
    const TRegKey key = CurrentKey();
    lastError_ = key ? key.Root->SetValue(key.Path, name, type, data, size) : ERROR_INVALID_HANDLE;
    return lastError_ == ERROR_SUCCESS;
}

bool TRegistry::WriteInteger(const QString& name, int32_t value)
{
    const quint32 le = qToLittleEndian(static_cast<quint32>(value));
    return Write(name, REG_DWORD, &le, sizeof le);
}

bool TRegistry::WriteBool(const QString& name, bool value)
{
    return WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::WriteFloat(const QString& name, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    const quint64 le = qToLittleEndian(bits);
    return Write(name, REG_BINARY, &le, sizeof le);
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    const TRegistryValue text = TRegistryValue::FromString(value);
    return Write(name, text.Type, text.Data.constData(), static_cast<uint32_t>(text.Data.size()));
}

bool TRegistry::WriteBinaryData(const QString& name, const void* data, uint32_t size)
{
    return Write(name, REG_BINARY, data, size);
}
