#pragma once
#include "link/CommTypes.h"

#include <cstdint>

// The line settings that a port and the link in front of it both keep: the
// speed, the character format and the modem-line control, held as a device
// control block. A changed setting is handed on by the holder: a port to its
// device, a link to its port.
class TLineSettings {
public:
    virtual ~TLineSettings() = default;

    std::uint32_t BaudRate() const { return commState_.BaudRate; }
    // A speed of 0 is no speed and is ignored.
    void SetBaudRate(std::uint32_t Value);
    std::uint8_t DataBits() const { return commState_.ByteSize; }
    void SetDataBits(std::uint8_t Value);
    TSerialParity Parity() const { return static_cast<TSerialParity>(commState_.Parity); }
    void SetParity(TSerialParity Value);
    TSerialStopBits StopBits() const { return static_cast<TSerialStopBits>(commState_.StopBits); }
    void SetStopBits(TSerialStopBits Value);
    TCommDTRControl GetDTRControl() const { return static_cast<TCommDTRControl>(commState_.fDtrControl); }
    void SetDTRControl(TCommDTRControl Value);
    TCommRTSControl GetRTSControl() const { return static_cast<TCommRTSControl>(commState_.fRtsControl); }
    void SetRTSControl(TCommRTSControl Value);
    const TCommState& CommState() const { return commState_; }

protected:
    // Binary transfer with parity checked, no flow control, modem lines
    // off, the usual XON/XOFF, error and end characters, and EvtChar as
    // the event character.
    TLineSettings(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits,
        char EvtChar);

    // Hands the changed settings on; false when they could not be applied.
    virtual bool ApplyLineSettings() = 0;

    TCommState commState_{};

private:
    // Stores a setting that differs from the one held and hands it on.
    template <typename Store>
    void Change(bool Differs, Store Assign)
    {
        if (!Differs)
            return;
        Assign();
        ApplyLineSettings();
    }
};
