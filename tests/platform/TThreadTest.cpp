/*
 * Runs worker threads against the main thread and checks what passes between them: synchronized
 * and queued procedures, exceptions and the request to terminate. Each test gives Worker a body,
 * starts it, and reads the results after WaitFor or the destructor has seen the thread end, which
 * is why most shared variables need no lock.
 */
#include "platform/vcl/TThread.h"
#include "platform/vcl/Exception.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A worker whose body is given by the test.
class Worker : public TThread {
public:
    // Created suspended, so a test can set OnTerminate before it calls Start.
    explicit Worker(std::function<void(Worker&)> body) : TThread(true), body_(std::move(body)) {}
    ~Worker() override
    {
        // The thread must have ended before body_ is destroyed, since Execute is running it.
        Terminate();
        WaitFor();
    }
    using TThread::Queue;
    using TThread::Synchronize;
    void Finished(TObject*) { terminatedInMain = QThread::currentThread() == qApp->thread(); }
    bool terminatedInMain = false;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(Worker&)> body_;
};

} // namespace

TEST(TThread, WaitForServesHandOversSoASynchronizingWorkerCanEnd)
{
    std::thread::id ranIn;
    int handOvers = 0;
    Worker w([&](Worker& self) {
        // Each Synchronize returns only after its procedure has run. A WaitFor that merely blocked
        // would leave both threads waiting for each other.
        for (int i = 0; i < 50; ++i)
            self.Synchronize([&] {
                ranIn = std::this_thread::get_id();
                ++handOvers;
            });
    });
    w.OnTerminate = TNotifyEvent(&w, &Worker::Finished);
    w.Start();
    w.WaitFor(); // the main thread blocks here; hand-overs still run

    EXPECT_EQ(handOvers, 50);
    EXPECT_EQ(ranIn, std::this_thread::get_id());
    EXPECT_TRUE(w.terminatedInMain);
}

TEST(TThread, AnExceptionInASynchronizedProcedureIsRaisedInTheWorker)
{
    QString caught;
    Worker w([&](Worker& self) {
        try {
            // Thrown in the main thread while it serves WaitFor, yet caught here in the worker.
            self.Synchronize([] { throw Exception("bad"); });
        } catch (const Exception& e) {
            caught = e.Message();
        }
    });
    w.Start();
    w.WaitFor();
    EXPECT_EQ(caught, "bad");
}

TEST(TThread, QueuedProceduresRunInOrderAndCanBeWithdrawnBeforeTheyRun)
{
    std::vector<int> order;
    std::atomic<bool> queued{ false }, withdrawn{ false };
    Worker w([&](Worker& self) {
        // Must never run: the main thread handles no events until it has withdrawn this one, and a
        // 99 in the result would show that it stayed queued.
        self.Queue([&order] { order.push_back(99); });
        queued = true;
        while (!withdrawn)
            std::this_thread::yield();
        // Queue does not wait, so i is captured by value; the loop has moved on by the time the
        // procedure runs.
        for (int i = 0; i < 3; ++i)
            self.Queue([&order, i] { order.push_back(i); });
    });
    w.Start();
    while (!queued)
        std::this_thread::yield();
    TThread::RemoveQueuedEvents(&w);
    withdrawn = true;

    QElapsedTimer t;
    t.start();
    // Queued procedures run from the event loop in this thread, so order is touched by one thread
    // only. The time limit turns a lost procedure into a failure instead of a hang.
    while (order.size() < 3 && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    w.WaitFor();
    EXPECT_EQ(order, (std::vector<int>{ 0, 1, 2 }));
}

TEST(TThread, FatalExceptionIsKeptAndTerminateIsSeenByTheWorker)
{
    // An exception that leaves Execute ends the thread but not the program, and can still be asked
    // for afterwards.
    Worker failing([](Worker&) { throw std::runtime_error("worker failed"); });
    failing.Start();
    failing.WaitFor();
    EXPECT_TRUE(failing.FatalException());

    // Declared outside the block so that it outlives the worker and can be read after its
    // destructor.
    std::atomic<bool> sawTerminate{ false };
    {
        Worker looping([&sawTerminate](Worker& self) {
            while (!self.Terminated())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawTerminate = true;
        });
        looping.Start();
        // The destructor terminates and waits.
    }
    EXPECT_TRUE(sawTerminate);
}
