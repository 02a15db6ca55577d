/*
 * Carries procedures from worker threads to the main thread through one locked deque. Post appends
 * an item, wakes a main thread blocked in ServeUntil and schedules a pass through the Qt event
 * loop; CheckSynchronize then takes items off the front in order. The same condition variable also
 * tells a worker blocked in Synchronize that its item is done.
 */
#include "platform/vcl/TSyncQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

// Shared by the blocked worker and its queued item. The queue's mutex guards done, and error is
// written before done is set, so the worker reads it only when it is final.
struct Waiter {
    bool done = false;
    std::exception_ptr error;
};

TSyncQueue& TSyncQueue::Instance()
{
    // Never destroyed: a self-freeing worker may still wake it while the
    // program's statics are being torn down.
    static auto* queue = new TSyncQueue;
    return *queue;
}

bool TSyncQueue::InMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void TSyncQueue::Synchronize(std::function<void()> Procedure)
{
    // Waiting here in the main thread would block the thread that has to run the item.
    if (InMainThread()) {
        Procedure();
        return;
    }
    auto waiter = std::make_shared<Waiter>();
    Post({ std::move(Procedure), waiter });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiter->done; });
    if (waiter->error)
        std::rethrow_exception(waiter->error);
}

void TSyncQueue::Queue(std::function<void()> Procedure, const void* Owner)
{
    if (InMainThread()) {
        Procedure();
        return;
    }
    Post({ std::move(Procedure), nullptr, Owner });
}

void TSyncQueue::RemoveQueued(const void* Owner)
{
    std::lock_guard lock(mutex_);
    // Items with a waiter stay: their worker sleeps until done is set, and removing one would
    // leave it asleep.
    std::erase_if(items_, [Owner](const Item& item) { return !item.waiter && item.owner == Owner; });
}

void TSyncQueue::Post(Item item)
{
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    changed_.notify_all();
    WakeEventLoop();
}

void TSyncQueue::WakeEventLoop()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        std::lock_guard lock(mutex_);
        // One scheduled pass drains the whole queue, so ten posts before it runs need one call.
        if (eventLoopWakePending_)
            return;
        eventLoopWakePending_ = true;
    }
    QMetaObject::invokeMethod(
        app,
        [this] {
            {
                // Cleared before draining, so an item posted during the pass can schedule another.
                std::lock_guard lock(mutex_);
                eventLoopWakePending_ = false;
            }
            CheckSynchronize();
        },
        Qt::QueuedConnection);
}

bool TSyncQueue::CheckSynchronize()
{
    bool ranAny = false;
    for (;;) {
        Item item;
        {
            // The lock covers only the removal; a procedure runs unlocked and may post items
            // itself.
            std::lock_guard lock(mutex_);
            if (items_.empty())
                return ranAny;
            item = std::move(items_.front());
            items_.pop_front();
        }
        ranAny = true;
        if (!item.waiter) {
            try {
                item.procedure();
            } catch (...) {
                WakeEventLoop(); // what is left still runs
                throw;
            }
            continue;
        }
        try {
            item.procedure();
        } catch (...) {
            item.waiter->error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            item.waiter->done = true;
        }
        changed_.notify_all();
    }
}

void TSyncQueue::ServeUntil(const std::function<bool()>& Done)
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return Done() || !items_.empty(); });
            // Done alone is not enough: items still queued are run before returning.
            if (Done() && items_.empty())
                return;
        }
        CheckSynchronize();
    }
}

void TSyncQueue::Wake()
{
    {
        // Taking the lock, even for nothing, keeps the notification from falling between a
        // waiter's check of Done and its going to sleep.
        std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
}
