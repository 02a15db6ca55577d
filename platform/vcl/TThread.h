#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TObject.h"

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A worker thread. Execute runs in the worker; Synchronize and Queue hand
// work to the main thread. WaitFor, called in the main thread, keeps running
// hand-overs while it waits, so a worker blocked in Synchronize can finish.
class TThread : public TObject {
public:
    // CreateSuspended false starts Execute before a derived class's
    // constructor has run; derived classes pass true and call Start at the
    // end of their own constructor.
    explicit TThread(bool CreateSuspended);
    // Terminates the thread and waits for it unless it has ended. A derived
    // class whose Execute uses its own members ends the thread in its own
    // destructor (Terminate, WaitFor): by the time this one runs, they are gone.
    ~TThread() override;

    void Start();
    void Terminate();
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }
    // Waits until Execute has returned; returns ReturnValue.
    int WaitFor();

    int ReturnValue() const { return returnValue_; }
    // The exception that ended Execute, if any.
    std::exception_ptr FatalException() const { return fatalException_; }

    bool FreeOnTerminate = false;
    // Runs in the main thread after Execute has returned.
    TNotifyEvent OnTerminate;

    static void Synchronize(TThread* AThread, std::function<void()> Procedure);
    static void Queue(TThread* AThread, std::function<void()> Procedure);
    static bool CheckSynchronize();
    // Withdraws the procedures AThread queued that have not run yet.
    static void RemoveQueuedEvents(TThread* AThread);

protected:
    virtual void Execute() = 0;
    void Synchronize(std::function<void()> Procedure) { Synchronize(this, std::move(Procedure)); }
    void Queue(std::function<void()> Procedure) { Queue(this, std::move(Procedure)); }
    void SetReturnValue(int Value) { returnValue_ = Value; }

private:
    void Run();

    std::mutex startMutex_; // Start's assignment of thread_ ends before Run detaches it
    std::thread thread_;
    std::atomic<bool> started_{ false };
    std::atomic<bool> terminated_{ false };
    std::atomic<bool> finished_{ false };
    int returnValue_ = 0;
    std::exception_ptr fatalException_;
};
