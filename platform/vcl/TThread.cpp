/*
 * Runs Execute in a std::thread and sees to its end: exceptions are kept, OnTerminate is handed to
 * the main thread, then finished_ is set and waiters are woken. Hand-overs go through the shared
 * TSyncQueue.
 */
#include "platform/vcl/TThread.h"

#include "platform/vcl/TSyncQueue.h"

TThread::TThread(bool CreateSuspended)
{
    if (!CreateSuspended)
        Start();
}

TThread::~TThread()
{
    if (thread_.joinable()) {
        // A thread cannot join itself, and destroying a joinable std::thread would end the
        // program, so it is detached.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            Terminate();
            WaitFor();
        }
    }
}

void TThread::Start()
{
    if (started_.exchange(true))
        return;
    std::lock_guard lock(startMutex_);
    thread_ = std::thread([this] { Run(); });
}

void TThread::Terminate()
{
    // Only sets a flag; Execute has to check Terminated and return.
    terminated_ = true;
}

int TThread::WaitFor()
{
    if (!started_ || thread_.get_id() == std::this_thread::get_id())
        return returnValue_;
    // finished_ ends the serving; the join below then waits for the last steps of Run.
    if (TSyncQueue::InMainThread())
        TSyncQueue::Instance().ServeUntil([this] { return finished_.load(); });
    if (thread_.joinable())
        thread_.join();
    return returnValue_;
}

void TThread::Run()
{
    try {
        Execute();
    } catch (...) {
        // An exception leaving the thread's function would end the program.
        fatalException_ = std::current_exception();
    }
    if (OnTerminate) {
        try {
            Synchronize([this] { OnTerminate(this); });
        } catch (...) {
            if (!fatalException_)
                fatalException_ = std::current_exception();
        }
    }
    const bool freeSelf = FreeOnTerminate;
    finished_ = true;
    TSyncQueue::Instance().Wake();
    if (freeSelf) {
        {
            std::lock_guard lock(startMutex_);
            thread_.detach();
        }
        // After the detach thread_ is no longer joinable, so the destructor does not wait.
        delete this;
    }
}

void TThread::Synchronize(TThread*, std::function<void()> Procedure)
{
    TSyncQueue::Instance().Synchronize(std::move(Procedure));
}

void TThread::Queue(TThread* AThread, std::function<void()> Procedure)
{
    TSyncQueue::Instance().Queue(std::move(Procedure), AThread);
}

void TThread::RemoveQueuedEvents(TThread* AThread)
{
    TSyncQueue::Instance().RemoveQueued(AThread);
}

bool TThread::CheckSynchronize()
{
    return TSyncQueue::Instance().CheckSynchronize();
}
