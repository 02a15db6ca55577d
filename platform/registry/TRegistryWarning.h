#pragma once
#include "platform/registry/TRegistryHive.h"

#include <QString>

// What the options file could not do, for the program to tell its user in
// the user's language (the store logs it as it happens).
struct TRegistryWarning {
    enum TKind {
        // The file could not be read or parsed; the options took their defaults.
        rwDamaged,
        // The file's folder cannot be written: nothing is saved.
        rwFolderNotWritable,
        // Writing the file failed.
        rwNotSaved,
    };

    TKind Kind = rwDamaged;
    // The file, or for rwFolderNotWritable its folder, in the system's form.
    QString Path;
    // rwDamaged: where the file was set aside; empty when it could not be
    // moved, and then changed options are not saved.
    QString KeptAs;
    // rwDamaged: the values the file still showed where its lines could be
    // read, such as the language to tell the warning in.
    TRegistryHive Readable;

    bool operator==(const TRegistryWarning&) const = default;
};
