// Line timing, time-out records, receive-speed due times, error-mask
// keeping, listener lists and port names: the arithmetic of the port base.
#include "link/TCommPort.h"
#include "link/TCommTimeOuts.h"
#include "link/TSerialPort.h"
#include "platform/serial/SerialTermios.h"

#include <gtest/gtest.h>

namespace {

// Zero initialisation leaves the flow-control flags off, so a test starts from a plain line and
// sets only what it needs.
TCommState Line(std::uint32_t Baud, std::uint8_t Bits, TSerialParity Parity, TSerialStopBits Stop)
{
    TCommState state{};
    state.DCBlength = sizeof state;
    state.BaudRate = Baud;
    state.ByteSize = Bits;
    state.Parity = Parity;
    state.StopBits = Stop;
    return state;
}

const TCommState Line8O1 = Line(19200, 8, sParityOdd, sStopBits1);
const TCommState Line8N1 = Line(9600, 8, sParityNone, sStopBits1);

// Opens the protected steps for the tests.
class OpenPort : public TCommPort {
public:
    using TCommPort::CalculateRxSpeed;
    using TCommPort::TCommPort;
    using TCommPort::UpdateStatus;
};

TEST(CommTiming, CharacterLengthAndDurations)
{
    // Lengths count half bits, a unit in which one and a half stop bits is still a whole number.
    // 8O1 has 1 start, 8 data, 1 parity and 1 stop bit: 11 bits, or 22 halves.
    EXPECT_EQ(TCommPort::SymbolBitHalves(Line8O1), 22u);
    EXPECT_EQ(TCommPort::SymbolBitHalves(Line8N1), 20u);
    EXPECT_EQ(TCommPort::SymbolBitHalves(Line(9600, 8, sParityEven, sStopBits2)), 24u);

    EXPECT_EQ(TCommPort::CalculateTime(0, Line8O1), 0u);
    // A character of 11 bits at 19200 baud takes 0.57 ms, which becomes 1; ten take 5.73 ms, which
    // becomes 6.
    EXPECT_EQ(TCommPort::CalculateTime(1, Line8O1), 1u);
    EXPECT_EQ(TCommPort::CalculateTime(10, Line8O1), 6u);
    // The true duration does not fit in 32 bits, so the result stays at the maximum and does not
    // wrap around.
    EXPECT_EQ(TCommPort::CalculateTime(0xFFFFFFFF, Line(110, 8, sParityEven, sStopBits2)), 0xFFFFFFFFu);
    std::uint64_t t = 0;
    // The 64-bit overload works in 100 ns units: 57291.7 becomes 57292.
    TCommPort::CalculateTime(t, 10, Line8O1);
    EXPECT_EQ(t, 57292u);

    // Here a partial character is dropped: 100 ms hold 174.5 characters, which gives 174.
    EXPECT_EQ(TCommPort::BytesInTime(100u, Line8O1), 174u);
    EXPECT_EQ(TCommPort::BytesInTime(100u, Line8N1), 96u);
    EXPECT_EQ(TCommPort::BytesInTime(0xFFFFFFFFu, Line(921600, 5, sParityNone, sStopBits1)), 0xFFFFFFFFu);
    // The reverse of the 64-bit duration above. It works because that was rounded up: 57291 units
    // would fall just short of ten characters and give nine.
    EXPECT_EQ(TCommPort::BytesInTime(std::uint64_t(57292), Line8O1), 10u);
}

TEST(CommTiming, TimeOutRecordFollowsCharacterTime)
{
    Win32::COMMTIMEOUTS t{};
    TCommPort::CalculateTimeOuts(t, Line8O1);
    // The fields are the read interval, then multiplier and constant for reading, then the same
    // pair for writing. At 9600 8N1 a character takes 1.04 ms and the multiplier is 2, so it is
    // rounded up. The interval equals multiplier plus constant: 1 + 5 = 6 here, 2 + 5 = 7 below.
    EXPECT_EQ(t, (Win32::COMMTIMEOUTS{ 6, 1, 5, 1, 5 }));
    TCommPort::CalculateTimeOuts(t, Line8N1);
    EXPECT_EQ(t, (Win32::COMMTIMEOUTS{ 7, 2, 5, 2, 5 }));
}

TEST(CommTiming, ReceiveSpeedDueTimes)
{
    // On the first arrival there is no span to measure yet, so the speed reported is that of the
    // line. The due time is relative, in 100 ns units: 40 ms for 10 bytes, 72.5 ms for 200, and
    // 500 ms for both 2000 and 100000, so it stops growing there.
    OpenPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    struct Case {
        std::uint32_t bytes;
        std::int64_t due;
    };
    for (const Case c :
        { Case{ 10, -400000 }, Case{ 200, -725000 }, Case{ 2000, -5000000 }, Case{ 100000, -5000000 } }) {
        std::int64_t due = 0;
        EXPECT_EQ(port.CalculateRxSpeed(c.bytes, 0, true, due), 19200u) << c.bytes;
        EXPECT_EQ(due, c.due) << c.bytes;
    }
    // Later arrivals are measured: 10 characters of 22 half bits in 10 ms.
    std::int64_t due = 0;
    // 10 times 22 half bits are 110 bits, and 110 bits in 10 ms make 11000 per second.
    EXPECT_EQ(port.CalculateRxSpeed(10, 100000, false, due), 11000u);
    // With nothing received the line speed is reported again, not zero.
    EXPECT_EQ(port.CalculateRxSpeed(0, 100000, false, due), 19200u);
}

TEST(CommTiming, FlowControlBits)
{
    TCommState state = Line8O1;
    TCommPort::SetFlowControl(state, 2);
    EXPECT_EQ(state.fDtrControl, Win32::DTR_CONTROL_HANDSHAKE);
    EXPECT_EQ(state.fRtsControl, Win32::RTS_CONTROL_HANDSHAKE);
    EXPECT_TRUE(state.fOutxCtsFlow && state.fOutxDsrFlow);
    EXPECT_FALSE(state.fOutX || state.fInX);
    // Uses the same state on purpose: software flow control must also clear the hardware handshake
    // that mode 2 has just set.
    TCommPort::SetFlowControl(state, 3);
    EXPECT_TRUE(state.fOutX && state.fInX);
    EXPECT_FALSE(state.fOutxCtsFlow || state.fOutxDsrFlow || state.fDtrControl || state.fRtsControl);

    OpenPort port(nullptr);
    EXPECT_FALSE(port.SetFlowControl(0));
    EXPECT_FALSE(port.SetFlowControl(4));
}

TEST(CommTiming, AskedLineIsEightDataBitsOddParityOneStopBit)
{
    // A pseudo-terminal drops parity silently, so the request itself is checked.
    TCommPort port(nullptr, 19200, sParityOdd, 8, sStopBits1);
    termios settings{};
    ASSERT_TRUE(SerialTermios::FromDcb(port.CommState(), settings));
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // CMSPAR belongs in the mask because, together with PARODD, it would mean mark parity instead
    // of odd.
    EXPECT_EQ(settings.c_cflag & (PARENB | PARODD | CMSPAR), static_cast<tcflag_t>(PARENB | PARODD));
    EXPECT_FALSE(settings.c_cflag & CSTOPB);
    EXPECT_FALSE(settings.c_cflag & CRTSCTS);
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B19200));
    EXPECT_EQ(cfgetispeed(&settings), static_cast<speed_t>(B19200));

    TCommState odd = port.CommState();
    // A rate without a termios constant is refused, with the error left for GetLastError, and not
    // replaced by a nearby one.
    odd.BaudRate = 12345;
    EXPECT_FALSE(SerialTermios::FromDcb(odd, settings));
    EXPECT_EQ(Win32::GetLastError(), Win32::ERROR_INVALID_PARAMETER);
}

TEST(CommTiming, BreakBitIsKeptUntilNewLineErrors)
{
    OpenPort port(nullptr);
    const TCommStatus status{};
    // The break bit survives a full transmit buffer and even a status without errors, whereas the
    // transmit bit vanishes with the next update. An overrun then replaces the break bit instead
    // of joining it.
    port.UpdateStatus(status, Bit(cErrRxBreak));
    port.UpdateStatus(status, Bit(cErrTxFull));
    EXPECT_EQ(port.CommErrors(), Bit(cErrRxBreak) | Bit(cErrTxFull));
    port.UpdateStatus(status, 0);
    EXPECT_EQ(port.CommErrors(), Bit(cErrRxBreak));
    port.UpdateStatus(status, Bit(cErrRxOverrun));
    EXPECT_EQ(port.CommErrors(), Bit(cErrRxOverrun));
}

TEST(CommTiming, PortNumbers)
{
    // The prefix must be COM in capitals followed by digits alone; the Windows device prefix may
    // stand before it. Everything else in this table gives -1, including a bare ttyUSB0, which
    // gets a number only as a full device path.
    struct Case {
        const char* name;
        int id;
    };
    for (const Case c : { Case{ "COM12", 12 }, Case{ "COM0", 0 }, Case{ "com3", -1 }, Case{ "COM", -1 },
             Case{ "COM1x", -1 }, Case{ "\\\\.\\COM7", 7 }, Case{ "", -1 }, Case{ "ttyUSB0", -1 } })
        EXPECT_EQ(TCommPort::GetCommPortID(QString::fromLatin1(c.name)), c.id) << c.name;
    // Device paths get a number of their own, the same every time.
    const int usb0 = TCommPort::GetCommPortID(QStringLiteral("/dev/ttyUSB0"));
    // Above 255, so a device path cannot be mistaken for one of COM1 to COM255.
    EXPECT_GT(usb0, 255);
    EXPECT_EQ(TCommPort::GetCommPortID(QStringLiteral("/dev/ttyUSB0")), usb0);
    EXPECT_NE(TCommPort::GetCommPortID(QStringLiteral("/dev/ttyUSB1")), usb0);
}

TEST(CommTiming, ErrorTextsHaveNoTrailingLineBreak)
{
    EXPECT_EQ(TCommPort::ErrorToStr(2), QStringLiteral("The system cannot find the file specified."));
    // An unknown code gives an empty text, so a caller has to supply its own wording.
    EXPECT_TRUE(TCommPort::ErrorToStr(0xDEAD).isEmpty());
}

class TimeOutsWatch : public TObject {
public:
    void Changed(TObject*) { ++calls; }
    int calls = 0;
};

TEST(CommTimeOuts, NotifiesOnlyRealChanges)
{
    TimeOutsWatch watch;
    TCommTimeOuts timeOuts;
    timeOuts.OnChange = TNotifyEvent(&watch, &TimeOutsWatch::Changed);
    // A new record holds zeros, so writing a zero or clearing it changes nothing and must stay
    // silent.
    timeOuts.SetReadInterval(0);
    timeOuts.Clear();
    EXPECT_EQ(watch.calls, 0);
    timeOuts.SetReadInterval(7);
    timeOuts.SetReadInterval(7);
    EXPECT_EQ(watch.calls, 1);

    TCommTimeOuts other(Win32::COMMTIMEOUTS{ 7, 0, 0, 0, 0 });
    timeOuts.Assign(&other);
    EXPECT_EQ(watch.calls, 1);
    // This changes the other record only; the second notification comes from the Assign that
    // follows, which copies the one differing field.
    other.SetWriteTotalConstant(9);
    timeOuts.Assign(&other);
    EXPECT_EQ(watch.calls, 2);
    EXPECT_EQ(timeOuts.WriteTotalConstant(), 9u);
}

// Writes its id to a shared log when called. Given a list, it also removes itself from it during
// the call, which tests changing the list while it is being walked.
class Listener : public TObject {
public:
    Listener(std::vector<int>& log, int id, EventList<TCommErrorEvent>* list = nullptr)
        : log_(log)
        , id_(id)
        , list_(list)
    {
    }
    void Heard(TObject*, TCommErrorMask)
    {
        log_.push_back(id_);
        // The event is built anew, so Remove has to find the entry by object and method, not by
        // identity.
        if (list_)
            list_->Remove(TCommErrorEvent(this, &Listener::Heard));
    }

private:
    std::vector<int>& log_;
    int id_;
    EventList<TCommErrorEvent>* list_;
};

TEST(CommEvents, PropertyFirstThenListenersInOrderOnceEach)
{
    std::vector<int> log;
    TCommPort port(nullptr);
    // The first listener points into the port's own list, so the port is declared before it and
    // outlives it.
    Listener own(log, 0), first(log, 1, &port.ErrorListeners), second(log, 2);
    port.OnError = TCommErrorEvent(&own, &Listener::Heard);
    port.ErrorListeners.Add(TCommErrorEvent(&first, &Listener::Heard));
    port.ErrorListeners.Add(TCommErrorEvent(&second, &Listener::Heard));
    // Adding the same listener again, or an empty event, is ignored, which leaves a count of two.
    port.ErrorListeners.Add(TCommErrorEvent(&second, &Listener::Heard));
    port.ErrorListeners.Add(TCommErrorEvent());
    EXPECT_EQ(port.ErrorListeners.Count(), 2u);

    static_cast<OpenPort&>(port).UpdateStatus(TCommStatus{}, 1); // the first listener removes itself
    static_cast<OpenPort&>(port).UpdateStatus(TCommStatus{}, 1);
    // The first round logs 0, 1, 2: although listener 1 leaves during the call, listener 2 is not
    // skipped. The second round logs 0, 2.
    EXPECT_EQ(log, (std::vector<int>{ 0, 1, 2, 0, 2 }));
}

TEST(SerialPortNames, ShortNameAndDevicePathStayPaired)
{
    TSerialPort port(nullptr);
    port.SetPortName(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(port.FileName(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(port.PortName(), QStringLiteral("ttyUSB0"));
    // The short name is the path without /dev/, so a name may itself contain a slash.
    port.SetFileName(QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(port.PortName(), QStringLiteral("pts/7"));
    EXPECT_EQ(port.FileName(), QStringLiteral("/dev/pts/7"));
    // A file name without /dev/ is kept as given; only SetPortName adds the directory.
    port.SetFileName(QStringLiteral("ttyS1"));
    EXPECT_EQ(port.FileName(), QStringLiteral("ttyS1"));
    port.SetPortName(QString());
    EXPECT_TRUE(port.FileName().isEmpty() && port.PortName().isEmpty());

    // While loading, each setter stores its own value and leaves the other alone. Ending the load
    // does not reconcile the two, so a stored pair that disagrees comes back exactly as it was
    // set.
    port.SetLoading(true);
    port.SetFileName(QStringLiteral("/dev/ttyS0"));
    port.SetSerPortName(QStringLiteral("ttyS9"));
    port.SetLoading(false);
    EXPECT_EQ(port.FileName(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(port.PortName(), QStringLiteral("ttyS9"));
}

} // namespace
