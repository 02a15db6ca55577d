#include "link/TLineSettings.h"

TLineSettings::TLineSettings(
    std::uint32_t BaudRate, TSerialParity Parity, std::uint8_t DataBits, TSerialStopBits StopBits, char EvtChar)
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
    if (Value == 0 || commState_.BaudRate == Value)
        return;
    commState_.BaudRate = Value;
    ApplyLineSettings();
}

void TLineSettings::SetDataBits(std::uint8_t Value)
{
    if (commState_.ByteSize == Value)
        return;
    commState_.ByteSize = Value;
    ApplyLineSettings();
}

void TLineSettings::SetParity(TSerialParity Value)
{
    if (commState_.Parity == Value)
        return;
    commState_.Parity = Value;
    ApplyLineSettings();
}

void TLineSettings::SetStopBits(TSerialStopBits Value)
{
    if (commState_.StopBits == Value)
        return;
    commState_.StopBits = Value;
    ApplyLineSettings();
}

void TLineSettings::SetDTRControl(TCommDTRControl Value)
{
    if (commState_.fDtrControl == Value)
        return;
    commState_.fDtrControl = Value;
    ApplyLineSettings();
}

void TLineSettings::SetRTSControl(TCommRTSControl Value)
{
    if (commState_.fRtsControl == Value)
        return;
    commState_.fRtsControl = Value;
    ApplyLineSettings();
}
