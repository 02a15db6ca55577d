/*
 * Fills the device control block and changes it one field at a time. Each setter gives Change a
 * comparison and a store, so ApplyLineSettings runs only for a value that differs from the one
 * held. The constructor writes the fields directly and applies nothing: the derived holder does
 * not exist yet at that point.
 */
#include "link/TLineSettings.h"

TLineSettings::TLineSettings(std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits,
    TSerialStopBits StopBits, char EvtChar)
{
    commState_.DCBlength = sizeof(TCommState);
    commState_.BaudRate = BaudRate;
    commState_.ByteSize = DataBits;
    commState_.Parity = Parity;
    commState_.StopBits = StopBits;
    commState_.fBinary = 1;
    commState_.fParity = 1;
    commState_.fTXContinueOnXoff = 1;
    commState_.fDtrControl = cDTR_Disable;
    commState_.fRtsControl = cRTS_Disable;
    commState_.XonLim = 0;
    commState_.XoffLim = 1;
    commState_.XonChar = 0x11;
    commState_.XoffChar = 0x13;
    commState_.ErrorChar = 0x12;
    commState_.EofChar = static_cast<char>(0xFF);
    commState_.EvtChar = EvtChar;
}

void TLineSettings::SetBaudRate(std::uint32_t Value)
{
    if (Value != 0)
        Change(BaudRate() != Value, [&] { commState_.BaudRate = Value; });
}

void TLineSettings::SetDataBits(std::uint8_t Value)
{
    // Change does not look at what ApplyLineSettings returns: the new value stays in the block
    // either way.
    Change(DataBits() != Value, [&] { commState_.ByteSize = Value; });
}

void TLineSettings::SetParity(TSerialParity Value)
{
    Change(Parity() != Value, [&] { commState_.Parity = Value; });
}

void TLineSettings::SetStopBits(TSerialStopBits Value)
{
    Change(StopBits() != Value, [&] { commState_.StopBits = Value; });
}

void TLineSettings::SetDTRControl(TCommDTRControl Value)
{
    Change(GetDTRControl() != Value, [&] { commState_.fDtrControl = Value; });
}

void TLineSettings::SetRTSControl(TCommRTSControl Value)
{
    Change(GetRTSControl() != Value, [&] { commState_.fRtsControl = Value; });
}
