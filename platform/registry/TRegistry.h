#pragma once
#include "platform/registry/TRegKey.h"
#include "platform/registry/TRegistryValue.h"
#include "platform/vcl/TObject.h"

#include <cstdint>

// The registry class of the component library: one open key under a root,
// key handling and typed writes. Paths given to OpenKey and DeleteKey are
// relative to the open key, or to the root when they begin with a backslash
// or no key is open. Failures are not raised: the calls return false and
// LastError holds the registry's code.
class TRegistry : public TObject {
public:
    TRegistry();
    ~TRegistry() override;

    TRegKey RootKey() const { return root_; }
    // Closes the open key.
    void SetRootKey(const TRegKey& root);
    // The open key, or no key.
    TRegKey CurrentKey() const;
    QString CurrentPath() const { return path_; }
    int32_t LastError() const { return lastError_; }

    bool OpenKey(const QString& key, bool canCreate);
    // Saves what was written and closes the key.
    void CloseKey();
    // Removes the key with everything below it.
    bool DeleteKey(const QString& key);

    bool WriteInteger(const QString& name, int32_t value);
    // REG_DWORD 0 or 1.
    bool WriteBool(const QString& name, bool value);
    // The double's 8 bytes as REG_BINARY.
    bool WriteFloat(const QString& name, double value);
    bool WriteString(const QString& name, const QString& value);
    bool WriteBinaryData(const QString& name, const void* data, uint32_t size);

protected:
    void SetLastError(int32_t code) { lastError_ = code; }

private:
    // The absolute path of a key argument; false when the path is malformed.
    bool Resolve(const QString& key, QString& path) const;
    bool Write(const QString& name, const TRegistryValue& value);
    // Keeps the code as the last error; true when it tells success.
    bool Result(int32_t code);

    TRegKey root_;
    bool open_ = false;
    QString path_;
    int32_t lastError_ = 0;
};
