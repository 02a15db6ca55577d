#pragma once
#include "platform/registry/TRegistryValue.h"

#include <QString>

#include <map>

// The keys and values of one registry root, held in memory. Key paths are
// relative to the root, segments separated by backslashes ("" is the root);
// key and value names compare without regard to case, as the registry's do,
// and keep the spelling they were created with.
class TRegistryHive {
public:
    struct TNamedValue {
        QString Name;
        TRegistryValue Value;
    };
    struct TKey {
        QString Path;
        std::map<QString, TNamedValue> Values; // by folded name
    };

    TRegistryHive();

    // A usable key path: "" or non-empty segments without control characters.
    static bool IsValidKeyPath(const QString& path);
    // A usable value name: no control characters ("" is the key's default value).
    static bool IsValidValueName(const QString& name);

    bool KeyExists(const QString& path) const;
    const TKey* Key(const QString& path) const;
    // Creates the key and every missing key above it.
    void CreateKey(const QString& path);
    // Removes the key with everything below it; false when it is missing or the root.
    bool DeleteTree(const QString& path);

    const TRegistryValue* Value(const QString& path, const QString& name) const;
    // False when the key is missing.
    bool SetValue(const QString& path, const QString& name, const TRegistryValue& value);
    bool DeleteValue(const QString& path, const QString& name);

    // Every key, the root first, parents before their children.
    const std::map<QString, TKey>& Keys() const { return keys_; }

    bool operator==(const TRegistryHive& other) const;

private:
    static QString Fold(const QString& text);

    std::map<QString, TKey> keys_; // by folded path
};
