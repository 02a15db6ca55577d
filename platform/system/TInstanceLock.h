#pragma once
#include <QString>

// Tells whether another copy of the program runs on the same options,
// through a lock file beside the options file: however a copy was started
// (from the desktop, from a shell of su or sudo, with or without a runtime
// folder), two copies on one options file meet at one lock. Every copy that
// goes on holds a shared lock on the file until its process ends (the system
// drops it with the process, so a killed copy never blocks the next one); the
// check takes an exclusive lock without waiting, which fails while any copy
// holds its shared lock, and turns it into the shared one in the same step.
// One lock serves the whole process: a later check in a process that holds it
// finds no other copy.
class TInstanceLock {
public:
    enum TCheck {
        // No other copy runs; this copy holds its lock from now on.
        icAlone,
        // Another copy holds the lock.
        icOtherCopy,
        // The lock file could not be made or locked (logged with the
        // reason): whether another copy runs is not known.
        icNoGuard,
    };

    // The lock file's path: the options file's with ".instance" added.
    static QString LockPath();
    static TCheck Check();
    // Takes this copy's shared lock after another copy was found (when
    // several copies are allowed) and keeps it until the process ends; a
    // check that holds the file meanwhile is waited out, for two seconds at
    // most. Without a lock file nothing happens.
    static void Hold();
};
