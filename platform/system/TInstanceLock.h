#pragma once
#include <QString>

// Tells whether another copy of the program runs, through a lock file in the
// user's runtime folder ($XDG_RUNTIME_DIR), or without one in the options
// file's folder. Every copy that goes on holds a shared lock on the file
// until its process ends (the system drops it with the process, so a killed
// copy never blocks the next one); the check takes an exclusive lock without
// waiting, which fails while any copy holds its shared lock, and turns it
// into the shared one in the same step. One lock serves the whole process: a
// later check in a process that holds it finds no other copy.
class TInstanceLock {
public:
    // The lock file's path, or an empty text when neither folder is usable.
    static QString LockPath();
    // True when another copy holds the lock; when none does, this copy holds
    // its own from now on. Without a usable folder none is found, so the
    // program always starts.
    static bool OtherCopyRuns();
    // Takes this copy's shared lock after another copy was found (when
    // several copies are allowed) and keeps it until the process ends; a
    // check that holds the file meanwhile is waited out, for two seconds at
    // most. Without a lock file nothing happens.
    static void Hold();
};
