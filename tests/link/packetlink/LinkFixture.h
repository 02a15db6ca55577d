#pragma once
// A packet link on the in-process port, opened and past its first quiet
// wait, with its events recorded. The test plays the far end itself, or
// lets the simulated controller do it.
#include "link/TMorvConnection.h"
#include "tests/support/LinkRecorder.h"
#include "tests/support/QueuedEvents.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/TestPackets.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace LinkFixture {

// Requests of the program and the controller's answers, with fixed keys.
inline QByteArray ReadPage(int area, int page)
{
    return TestPackets::Make1(0, 0, 1, static_cast<uint8_t>(area * 16 + page), {}, 9);
}
inline QByteArray PageReply(int area, int page, int size)
{
    return TestPackets::Make1(1, 0, 1, static_cast<uint8_t>(area * 16 + page), QByteArray(size, '\x3C'), 10);
}
inline QByteArray Identify()
{
    return TestPackets::Make1(0, 0, 0, 0, QByteArray(1, 0x42), 11);
}
inline QByteArray IdentifyReply()
{
    return TestPackets::Make1(1, 0, 0, 0, QByteArray(94, '\x11'), 12);
}
// A notification that awaits nothing.
inline QByteArray Notice()
{
    return TestPackets::Make1(0, 0, 4, 5, QByteArray(1, 0), 13);
}

inline bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 3000)
{
    return QTest::qWaitFor(Done, Milliseconds);
}

// Runs what the event loop holds now: the handling of bytes just delivered.
inline void Settle()
{
    EXPECT_TRUE(RunQueuedEvents()) << "the event loop ran";
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        link = std::make_unique<TMorvConnection>(nullptr);
        port = new SimCommPort(link.get(), Peer());
        link->SetCommPort(port);
        recorder = std::make_unique<LinkRecorder>(link.get());
        ASSERT_TRUE(link->Open());
        ASSERT_TRUE(WaitFor([this] { return !link->IsRxTimerEnabled(); })) << "the first quiet wait ends";
        recorder->Events.clear();
    }
    void TearDown() override
    {
        recorder.reset();
        link.reset();
    }
    virtual SimController* Peer() { return nullptr; }
    bool Idle() { return !link->GetTxBusy() && !link->GetRxBusy() && port->Pending() == 0; }

    std::unique_ptr<TMorvConnection> link;
    SimCommPort* port = nullptr; // owned by the link
    std::unique_ptr<LinkRecorder> recorder;
};

} // namespace LinkFixture
