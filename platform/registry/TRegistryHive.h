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

    // A usable key path: "" or non-empty segments without control characters.
    static bool IsValidKeyPath(const QString& Path);
    // A usable value name: no control characters ("" is the key's default value).
    static bool IsValidValueName(const QString& Name);

    bool KeyExists(const QString& Path) const { return Key(Path) != nullptr; }
    const TKey* Key(const QString& Path) const;
    // Creates the key and every missing key above it.
    void CreateKey(const QString& Path);
    // Removes the key with everything below it; false when it is missing or the root.
    bool DeleteTree(const QString& Path);

    const TRegistryValue* Value(const QString& Path, const QString& Name) const;
    // False when the key is missing.
    bool SetValue(const QString& Path, const QString& Name, const TRegistryValue& Value);

    // Every key, the root first, parents before their children.
    const std::map<QString, TKey>& Keys() const { return FKeys; }

    // Names compare as the registry looks them up: their spelling does not count.
    bool operator==(const TRegistryHive& Other) const;

private:
    std::map<QString, TKey> FKeys{ { QString(), TKey() } }; // by folded path
};
