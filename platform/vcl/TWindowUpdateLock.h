#pragma once
#include <QPointer>
#include <QWidget>

// Holds a window's repaints back for its lifetime and repaints it once at
// the end; a window already held keeps being held by its first lock.
class TWindowUpdateLock {
public:
    explicit TWindowUpdateLock(QWidget* Window);
    ~TWindowUpdateLock();
    TWindowUpdateLock(const TWindowUpdateLock&) = delete;
    TWindowUpdateLock& operator=(const TWindowUpdateLock&) = delete;

private:
    QPointer<QWidget> FWindow;
    bool FLocked = false;
};
