#pragma once

// A manual-reset event another thread can wait on together with other
// handles: once set it stays set. Over an eventfd.
class TManualEvent {
public:
    TManualEvent();
    ~TManualEvent();
    TManualEvent(const TManualEvent&) = delete;
    TManualEvent& operator=(const TManualEvent&) = delete;

    bool Valid() const { return fd_ >= 0; }
    void Set();
    int Handle() const { return fd_; }

private:
    int fd_ = -1;
};
