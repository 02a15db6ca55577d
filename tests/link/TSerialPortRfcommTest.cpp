// The serial port for a paired Bluetooth device reached through an RFCOMM
// socket. A socket pair stands for the connection: the test plays the device
// on the far end.
#include "link/TSerialPort.h"
#include "platform/devices/TRfcommSocketBackEnd.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace Win32;

// The tests expect this name to give the address 0x0016A4123456, and CreateBackEnd checks that it
// arrives unchanged, so name and number have to be altered together.
const QString ModuleName = QStringLiteral("bluetooth:00:16:A4:12:34:56");

// Connects to the test's end of a socket pair and notes the address asked for.
class FarEnd {
public:
    // Hangup leaves -1 here, so a socket the test has already hung up is not closed a second time.
    ~FarEnd()
    {
        if (Socket >= 0)
            ::close(Socket);
    }

    // The returned connector keeps a pointer to this object, so the FarEnd has to outlive any
    // back-end that may still call it. As the real connector does, it answers with a descriptor or
    // a negative errno value.
    TRfcommSocketBackEnd::TConnector Connector()
    {
        return [this](quint64 Address) {
            Asked = Address;
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
                return -errno;
            // One end stays with the test and the other is handed to the back-end. A second
            // connection would overwrite this descriptor, so one FarEnd serves one connection.
            Socket = pair[1];
            // Only the back-end's end is made non-blocking. The test's end stays blocking, which
            // is why Read passes MSG_DONTWAIT.
            return ::fcntl(pair[0], F_SETFL, O_NONBLOCK) == 0 ? pair[0] : -errno;
        };
    }

    bool Write(const QByteArray& Bytes) { return ::write(Socket, Bytes.constData(), Bytes.size()) == Bytes.size(); }

    // Polls for at most five seconds and returns what has come by then. The result is shorter than
    // Count after a time-out and can be longer, since one recv takes up to 256 bytes.
    QByteArray Read(int Count)
    {
        QByteArray bytes;
        char buffer[256];
        QDeadlineTimer deadline(5000);
        while (bytes.size() < Count && !deadline.hasExpired()) {
            // A blocking call here would stop the event loop. Returning at once lets qWait process
            // the port's events between two attempts.
            const ssize_t n = ::recv(Socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                bytes.append(buffer, n);
            else
                QTest::qWait(5);
        }
        return bytes;
    }

    void Hangup()
    {
        ::close(Socket);
        // The system may give the closed number to another file, so it must not reach the
        // destructor.
        Socket = -1;
    }

    int Socket = -1;
    quint64 Asked = 0;
};

// The program's serial port with the far end behind its socket; it keeps
// what it received and counts the losses of the device it reports.
class SocketPairPort : public TSerialPort {
public:
    // The port keeps a reference to Device, so the tests declare the far end first and it is
    // destroyed last.
    explicit SocketPairPort(FarEnd& Device) : TSerialPort(nullptr, 38400, sParityNone, 8, sStopBits1), device(Device) {}
    // The port is closed here while Received, Lost and the overrides still exist. In the base
    // destructor virtual calls would no longer reach this class.
    ~SocketPairPort() override { CloseThread(ccReasonClose); }

    QByteArray Received;
    int Lost = 0;

protected:
    std::shared_ptr<TPortBackEnd> CreateBackEnd(const QString& Name) const override
    {
        EXPECT_EQ(Name, ModuleName);
        return std::make_shared<TRfcommSocketBackEnd>(device.Connector());
    }
    void DoOnRead(const std::uint8_t* Buffer, std::uint32_t BufferSize, std::uint32_t Transferred,
        TCommErrorMask Errors, std::uint32_t Result) override
    {
        // Transferred is the number of bytes that arrived; BufferSize is passed on but does not
        // limit what is kept.
        Received.append(reinterpret_cast<const char*>(Buffer), Transferred);
        TSerialPort::DoOnRead(Buffer, BufferSize, Transferred, Errors, Result);
    }
    void DoOnModemLost(std::uint32_t Result) override
    {
        ++Lost;
        TSerialPort::DoOnModemLost(Result);
    }

private:
    FarEnd& device;
};

TEST(RfcommSocketPort, CarriesBytesBothWaysAndReportsTheDeviceGone)
{
    FarEnd device;
    SocketPairPort port(device);
    port.SetAutoReceive(true);

    ASSERT_TRUE(port.Open(ModuleName)) << GetLastError();
    // The six pairs of the name form one hexadecimal number with the first pair highest:
    // 00:16:A4:12:34:56 becomes 0x0016A4123456.
    EXPECT_EQ(device.Asked, 0x0016A4123456u);
    EXPECT_EQ(port.OpenedSerPortName(), ModuleName);
    // The line settings mean nothing to a socket and are taken all the same.
    port.SetBaudRate(9600);
    EXPECT_EQ(port.BaudRate(), 9600u);
    EXPECT_TRUE(port.Validate());

    const QByteArray request("\x55\x01\x02", 3);
    EXPECT_EQ(port.Write(request.constData(), request.size()), std::uint32_t(request.size()));
    EXPECT_EQ(device.Read(request.size()), request);
    ASSERT_TRUE(device.Write("reply"));
    // A stream may deliver the reply in pieces, so the wait compares the collected bytes while the
    // event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.Received == "reply"; }, 5000)) << port.Received.toStdString();

    device.Hangup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.Lost == 1; }, 5000));
    // Closing has to succeed even after the device has gone.
    EXPECT_TRUE(port.Close());
}

TEST(RfcommSocketPort, BackEndTakesLineCallsAndPurgesWhatWaits)
{
    FarEnd device;
    TRfcommSocketBackEnd socket(device.Connector());
    ASSERT_EQ(socket.Open(ModuleName), ERROR_SUCCESS);
    ASSERT_TRUE(device.Write("stale"));
    TPortBackEnd::TLineStatus status;
    // The bytes written above are counted before anything has read them: "stale" gives an InQueue
    // of 5.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return socket.TakeStatus(status) == ERROR_SUCCESS && status.InQueue == 5; }, 5000));

    EXPECT_EQ(socket.SetLine(DCB{}), ERROR_SUCCESS);
    EXPECT_EQ(socket.SetBreak(true), ERROR_SUCCESS);
    // Preset to a value other than the expected one, so that the 0 below proves ModemLines wrote
    // its result.
    std::uint32_t lines = 0xFF;
    EXPECT_EQ(socket.ModemLines(lines), ERROR_SUCCESS);
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(socket.Purge(true, true), ERROR_SUCCESS);
    EXPECT_EQ(socket.TakeStatus(status), ERROR_SUCCESS);
    EXPECT_EQ(status.InQueue, 0u);

    EXPECT_EQ(socket.Close(), ERROR_SUCCESS);
    // The same call succeeded while the socket was open, so the error comes from the closed state
    // alone.
    EXPECT_EQ(socket.SetLine(DCB{}), ERROR_INVALID_HANDLE);
    EXPECT_EQ(socket.Purge(true, false), ERROR_INVALID_HANDLE);
}

TEST(RfcommSocketPort, FailedConnectionsReportTheCodesThePortActsOn)
{
    // A ConnectResult of 0 marks the names that have to be refused before any connection is tried;
    // the other rows carry the negative errno the connector answers with.
    const struct {
        const char* Name;
        int ConnectResult;
        std::uint32_t Expected;
    } cases[] = {
        { "bluetooth:00:16:A4:12:34:56", -EBADE, ERROR_MUTUAL_AUTH_FAILED }, // no link key: pair again
        { "bluetooth:00:16:A4:12:34:56", -EHOSTDOWN, ERROR_DEVICE_NOT_CONNECTED },
        { "bluetooth:00:16:A4:12:34:56", -ETIMEDOUT, ERROR_DEVICE_NOT_CONNECTED },
        { "bluetooth:00:16:A4:12:34:56", -EACCES, ERROR_ACCESS_DENIED },
        { "bluetooth:00:16:A4:12:34", 0, ERROR_FILE_NOT_FOUND },
        { "/dev/rfcomm0", 0, ERROR_FILE_NOT_FOUND },
    };
    for (const auto& c : cases) {
        int calls = 0;
        TRfcommSocketBackEnd socket([&](quint64) {
            ++calls;
            return c.ConnectResult;
        });
        EXPECT_EQ(socket.Open(QString::fromLatin1(c.Name)), c.Expected) << c.Name << " " << c.ConnectResult;
        // An address of five pairs or a tty path must not reach the connector, while a well-formed
        // name reaches it exactly once, without a retry inside the back-end.
        EXPECT_EQ(calls, c.ConnectResult ? 1 : 0) << c.Name;
        // A failed Open leaves nothing to close, whichever way it failed.
        EXPECT_EQ(socket.Close(), ERROR_INVALID_HANDLE);
    }
}

TEST(RfcommSocketPort, SerialPortOpensBluetoothNamesThroughTheSocket)
{
    EXPECT_EQ(TSerialPort::PortNameToFileName(ModuleName), ModuleName);
    EXPECT_EQ(TSerialPort::FileNameToPortName(ModuleName), ModuleName);
    // The two functions have to undo each other, including the leading zero pair of the address.
    EXPECT_EQ(TRfcommSocketBackEnd::AddressOf(TRfcommSocketBackEnd::PortName(0x0016A4123456)), 0x0016A4123456u);

    const int probe = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, 3);
    if (probe >= 0) {
        ::close(probe);
        GTEST_SKIP() << "this machine has Bluetooth: connecting would page a real device";
    }
    // Without Bluetooth the socket says the device is not there (asked again
    // for the open time-out, as for an unplugged adapter), where a tty path
    // would not have been found.
    TSerialPort port(nullptr);
    EXPECT_FALSE(port.Open(ModuleName));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    // The closed state is awaited with the event loop running, for up to 15 seconds, instead of
    // being expected as soon as Open returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.PortStatus() == TCommPort::psClosed; }, 15000));
}

} // namespace
