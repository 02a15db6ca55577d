/*
 * Checks how device events become reported port changes, first one event at a time and then
 * through a monitor reading from a pipe. The monitor is handed the source, so the tests keep a
 * plain pointer to it for writing more lines. What is written is reported only once Qt's event
 * loop runs, which is why these tests wait before they compare what OnChange collected.
 */
#include "platform/devices/TDeviceChangeMonitor.h"

#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// Events written as "subsystem action" lines into a pipe, as the kernel's
// socket would deliver them.
class PipeEventSource : public TDeviceEventSource {
public:
    // Next reads until the pipe has no more, so reads must not block: a blocking one would hang
    // the test after the last line.
    PipeEventSource() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~PipeEventSource() override
    {
        close(fds_[0]);
        close(fds_[1]);
    }
    int Descriptor() const override { return fds_[0]; }
    // Reads one byte at a time to stop right at the newline and leave the following events in the
    // pipe. "usb add" splits into two parts and becomes an event; an empty pipe gives an empty
    // line, which is one part, and so no event.
    std::optional<TDeviceEvent> Next() override
    {
        QByteArray line;
        char c = 0;
        while (read(fds_[0], &c, 1) == 1 && c != '\n')
            line += c;
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            return std::nullopt;
        return TDeviceEvent{ QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]) };
    }
    void Send(const char* Lines) { ASSERT_GT(write(fds_[1], Lines, strlen(Lines)), 0); }

private:
    int fds_[2] = { -1, -1 };
};

} // namespace

TEST(TDeviceChangeMonitor, EventsMeanPortChanges)
{
    const struct {
        const char* subsystem;
        const char* action;
        TDeviceChange change;
    } cases[] = {
        { "tty", "add", TDeviceChange::PortArrival },
        { "tty", "remove", TDeviceChange::PortRemoval },
        { "tty", "change", TDeviceChange::None },
        { "usb", "add", TDeviceChange::NodesChanged },
        { "usb", "remove", TDeviceChange::NodesChanged },
        { "usb", "bind", TDeviceChange::None },
        { "block", "add", TDeviceChange::None },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDeviceChangeMonitor::Meaning({ c.subsystem, c.action }), c.change) << c.subsystem << " " << c.action;
}

// A port change outranks a change of nodes wherever it stands in the burst: "usb add, tty add, usb
// add" is reported as PortArrival alone.
TEST(TDeviceChangeMonitor, ABurstIsReportedOnceAsItsWeightiestChange)
{
    const struct {
        const char* burst;
        TDeviceChange change;
    } cases[] = {
        { "usb add\nusb add\nusb remove\n", TDeviceChange::NodesChanged },
        { "usb add\ntty add\nusb add\n", TDeviceChange::PortArrival },
        { "tty remove\nusb remove\n", TDeviceChange::PortRemoval },
    };
    for (const auto& c : cases) {
        auto source = std::make_unique<PipeEventSource>();
        // Taken before the move, which leaves the unique_ptr empty.
        PipeEventSource* pipe = source.get();
        TDeviceChangeMonitor monitor(std::move(source));
        ASSERT_TRUE(monitor.Active());
        std::vector<TDeviceChange> reported;
        monitor.OnChange = [&](TDeviceChange Change) { reported.push_back(Change); };
        // The whole burst goes in with one write, so its later events are already waiting when the
        // first is read.
        pipe->Send(c.burst);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, 10000)) << c.burst;
        EXPECT_EQ(reported, std::vector<TDeviceChange>{ c.change }) << c.burst;
        EXPECT_EQ(monitor.Pending(), TDeviceChange::None) << "nothing left to report";
    }
}

TEST(TDeviceChangeMonitor, EventsOfOtherDevicesReportNothingAndNoSourceStaysQuiet)
{
    auto source = std::make_unique<PipeEventSource>();
    PipeEventSource* pipe = source.get();
    TDeviceChangeMonitor monitor(std::move(source));
    std::vector<TDeviceChange> reported;
    monitor.OnChange = [&](TDeviceChange Change) { reported.push_back(Change); };
    pipe->Send("block add\ntty change\n");
    // A change that is reported comes after them: whatever they caused is in
    // by then.
    pipe->Send("usb add\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, 10000));
    // One more turn of the loop, so that a surplus report would be in the list before it is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, std::vector<TDeviceChange>{ TDeviceChange::NodesChanged });
    EXPECT_EQ(monitor.Pending(), TDeviceChange::None);

    TDeviceChangeMonitor without(nullptr);
    EXPECT_FALSE(without.Active());
}
