#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The hand-over queue from worker threads to the main thread. Workers post
// procedures; the main thread runs them from its event loop, or while it waits
// for a worker to end, so a worker blocked in a hand-over never deadlocks a
// main thread that waits for it.
class TSyncQueue {
public:
    static TSyncQueue& Instance();

    // Runs Procedure in the main thread and waits until it has run; an
    // exception it throws is rethrown here. Runs at once in the main thread.
    void Synchronize(std::function<void()> Procedure);
    // Runs Procedure in the main thread later; does not wait. Owner tags the
    // procedure so that RemoveQueued can withdraw it before it runs.
    void Queue(std::function<void()> Procedure, const void* Owner = nullptr);
    // Withdraws every queued, not yet started procedure of Owner.
    void RemoveQueued(const void* Owner);

    // Main thread: runs what is waiting; true when anything ran.
    bool CheckSynchronize();
    // Main thread: serves hand-overs until Done() holds. Done is checked
    // under the queue's lock; whoever makes it true calls Wake().
    void ServeUntil(const std::function<bool()>& Done);
    void Wake();

    static bool InMainThread();

private:
    struct Item {
        std::function<void()> procedure;
        std::shared_ptr<struct Waiter> waiter;
        const void* owner = nullptr;
    };

    void Post(Item item);
    void WakeEventLoop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> items_;
    bool eventLoopWakePending_ = false;
};
