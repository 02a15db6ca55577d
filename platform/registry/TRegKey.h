#pragma once
#include <QString>

class TRegistryStore;

// A key handle: the root store and the key's path within it ("" for the
// root itself). A handle without a store is no key.
struct TRegKey {
    TRegistryStore* Root = nullptr;
    QString Path;

    explicit operator bool() const { return Root != nullptr; }
    bool operator==(const TRegKey&) const = default;
};

// The root of the current user's options.
TRegKey HKeyCurrentUser();
