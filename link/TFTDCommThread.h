#pragma once
#include "link/TCommThread.h"
#include "link/TFTDSerialPort.h"

class TFtdiBackEnd;

// The worker of one opening of the FTDI port: the port's worker over the
// cable's back-end, with the cable addressed by serial number, description or
// USB location instead of a device path. Every failed attempt to open counts as ERROR_INVALID_HANDLE and
// is tried again for the whole time-out; a cable that refuses its settings
// gives ERROR_ACCESS_DENIED; once open, the worker's name becomes the cable's
// file name. A transfer that finds the cable gone leaves that as the worker's
// result, which its closing then reports.
class TFTDSerialPort::TCommThread : public TCommPort::TCommThread {
public:
    // Address: the cable's address as SetOpenInfo packs it, or null to take
    // it from Name.
    TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method, const QString& Name,
        std::uint32_t TimeOut, bool SynchronousOpen);
    ~TCommThread() override;

    TFTDOpenMethod Method() const { return method_; }
    const QByteArray& OpenInfo() const { return openInfo_; }
    // The driver's handle of the open cable; null when none.
    D2xx::FT_HANDLE CableHandle() const;
    // 0 when the cable was closed, else ERROR_INVALID_HANDLE.
    std::uint32_t CloseDevice() override;
    void NoteTransferLoss(std::uint32_t Result) override { SetResult(static_cast<int>(Result)); }

protected:
    std::uint32_t OpenAttempt() override;
    bool RetryOpen(std::uint32_t& Error) const override;
    void ApplySettings() override;
    // Each attempt lists the USB buses and reads every chip's texts.
    std::uint32_t OpenRetryPause() const override { return 100; }

private:
    TCommThread(TFTDSerialPort* Port, const void* Address, TFTDOpenMethod Method, const QString& Name,
        std::uint32_t TimeOut, bool SynchronousOpen, std::shared_ptr<TFtdiBackEnd> Cable);

    const std::shared_ptr<TFtdiBackEnd> FCable;
    TFTDOpenMethod method_;
    QByteArray openInfo_;
};
