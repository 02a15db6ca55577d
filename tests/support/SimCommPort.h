#pragma once
// The in-process line: a port that needs no device. What the program writes
// goes to the simulated controller at once; what the controller puts on the
// line comes back as read events on the event loop, after the silences its
// faults ask for. As on a real line, bytes whose time has come are in the
// input queue for a read the program makes itself, even while the event loop
// is too busy to have raised their event. Tests can also feed bytes
// themselves, leave bytes waiting in the input queue, report the line busy,
// refuse writes in part and make the device vanish.
#include "link/TCommPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <deque>
#include <memory>
#include <vector>

class SimController;

class SimCommPort : public TCommPort {
public:
    SimCommPort(TComponent* AOwner, SimController* Peer = nullptr);
    ~SimCommPort() override;

    bool Open(const QString& Name, std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
        TSerialStopBits StopBits) override;
    using TCommPort::Open;
    bool Close() override;
    bool IsValid() const override { return open_; }
    bool Validate() override { return open_; }
    std::uint32_t Write(const void* Buffer, std::uint32_t Size, TCommErrorMask* Errors = nullptr) override;
    using TCommPort::ReadExisting;
    std::uint32_t ReadExisting(void* Buffer, TBufferGetLength GetLength, TBufferSetLength SetLength, bool Append,
        TCommErrorMask* Errors) override;
    bool UpdateState() override { return true; }
    bool ClearError(TCommErrorMask* Errors, TCommStatus* Status) override;

    // ---- the far end
    // Raises one read event with Bytes now (after a speed report when asked).
    void Feed(const QByteArray& Bytes);
    // Puts Bytes into the input queue without an event: a Receive takes them.
    void Hold(const QByteArray& Bytes) { held_ += Bytes; }
    // While set, every read is preceded by a receive-speed report and the
    // quiet line is reported on the event loop once nothing more is due.
    void SetReportSpeed(bool Value) { reportSpeed_ = Value; }
    // Writes take at most this many bytes (a short write); -1 takes all.
    void SetWriteLimit(int Bytes) { writeLimit_ = Bytes; }
    // The device is lost: the port closes with an error.
    void Vanish();
    // A status report with line errors while InQue bytes wait in the port.
    void ReportErrors(TCommErrorMask Errors, std::uint32_t InQue);

    // Every write the program made, in order.
    const std::vector<QByteArray>& Writes() const { return writes_; }
    // Chunks from the controller still on their way.
    int Pending() const { return static_cast<int>(onTheWay_.size()); }

private:
    struct Chunk {
        std::uint64_t Id;
        qint64 DueMs;
        QByteArray Bytes;
    };
    void Deliver(std::uint64_t Id);
    void HoldArrived();
    void ReportSpeed();
    void TakePeerOutput();
    void CloseWith(std::uint32_t Result, TCommCloseReason Reason);

    SimController* peer_;
    std::unique_ptr<QObject> context_; // owns the scheduled deliveries
    bool open_ = false;
    bool reportSpeed_ = false;
    int writeLimit_ = -1;
    QElapsedTimer clock_;
    // By due time, so that a read takes every chunk whose time has come.
    std::deque<Chunk> onTheWay_;
    std::uint64_t nextId_ = 0;
    QByteArray held_;
    std::vector<QByteArray> writes_;
};
