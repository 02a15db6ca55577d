#include "tests/support/SimEngine.h"

#include "link/MorvPacketHeader1_t_.h"
#include "tests/support/SimObdModule.h"
#include "tests/support/TestPackets.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t LiveContext = 3, CommandContext = 4, WriteContext = 2;
constexpr int SettingsBlock = 8;
constexpr std::uint8_t CalibrationModeArgument = 160;

void PutWord(QByteArray& Bytes, double Value)
{
    const auto word = static_cast<std::uint16_t>(std::clamp(std::lround(Value), 0L, 65535L));
    Bytes += static_cast<char>(word & 0xFF);
    Bytes += static_cast<char>(word >> 8);
}

} // namespace

void SimEngine::At(int Cycle, std::function<void(TState&)> Change)
{
    FScript.emplace(Cycle, std::move(Change));
}

double SimEngine::PetrolTimeOf(int Cylinder) const
{
    const bool onGas = FFuelState == 3 && (FInjectorMask >> Cylinder & 1);
    const double time = State.PetrolTime + State.Spread[Cylinder];
    return onGas ? time * State.RightMultiplier / FMultiplier : time;
}

QByteArray SimEngine::LiveReply(std::uint8_t Session, std::uint8_t Message)
{
    const auto [first, last] = FScript.equal_range(FCycle);
    for (auto it = first; it != last; ++it)
        it->second(State);
    if (FSwitchCountdown > 0 && --FSwitchCountdown == 0)
        FFuelState = 3;

    std::uint16_t flags = static_cast<std::uint16_t>(FFuelState);
    if (State.Errors)
        flags |= 0x0020;
    if (State.Ignition)
        flags |= 0x0100;
    if (State.GasPressureLow)
        flags |= 0x0400;
    if (State.GasNamesMarked)
        flags |= 0x2000;

    QByteArray data(1, static_cast<char>(Session));
    // Item A: flag word, event group and flags, speed, load, table cell and
    // injection time.
    QByteArray status;
    PutWord(status, flags);
    status += FCalibrationMode ? '\xA0' : '\0';
    status += '\0';
    // A wandering idle: a slow swing of speed and pressures, and lambda 1
    // crossing between lean and rich about once a second.
    const double swing = State.Wandering ? std::sin(FCycle * 0.37) : 0;
    const double lambda = State.Wandering ? 0.45 + 0.35 * std::sin(FCycle * 1.9) : State.Lambda1;
    PutWord(status, (State.Speed + 15 * swing) / 10);
    status += static_cast<char>(std::lround(State.Load));
    // The cell of the RPM-correction table (300 rpm a column, 4 % a row) and
    // the petrol time in tenths of a millisecond.
    status += static_cast<char>(std::clamp(std::lround(State.Speed / 300) - 1, 0L, 19L));
    status += static_cast<char>(std::clamp(std::lround(State.Load / 4), 0L, 24L));
    status += static_cast<char>(std::clamp(std::lround(PetrolTimeOf(0) * 10), 0L, 255L));
    if (State.LongStatus)
        status += '\0';
    data += static_cast<char>(status.size()) + status;
    // Item B: the ten analog inputs the identification announces: pressures,
    // two lambdas, gas level, switch button, temperatures, battery, injector
    // pressure sensor and the controller's own temperature.
    QByteArray analog;
    PutWord(analog, (State.ManifoldPressure + 0.01 * swing) * 100);
    PutWord(analog, (State.GasPressure - 0.02 * swing) * 100);
    PutWord(analog, lambda / 0.005);
    PutWord(analog, 0);
    analog += '\0';
    analog += static_cast<char>(State.SwitchDisplay);
    PutWord(analog, State.ReducerTemperature + 128);
    PutWord(analog, State.GasTemperature + 128);
    PutWord(analog, State.Battery / 0.005);
    PutWord(analog, State.InjectorPressure / 0.005);
    PutWord(analog, State.ControllerTemperature + 128);
    data += static_cast<char>(analog.size()) + analog;
    // Item C: petrol and gas time of each cylinder.
    QByteArray times;
    for (int k = 0; k < State.Cylinders; ++k) {
        PutWord(times, PetrolTimeOf(k) / PetrolUnit);
        const bool onGas = FFuelState == 3 && (FInjectorMask >> k & 1);
        PutWord(times, onGas ? PetrolTimeOf(k) * FMultiplier / GasUnit : 0);
    }
    data += static_cast<char>(times.size()) + times;
    // Item D: the OBD status of the controller's own OBD side; item E empty;
    // item F with the calibration status, the activity and the readouts.
    const QByteArray obd = Obd != nullptr ? Obd->Status() : QByteArray();
    data += static_cast<char>(obd.size()) + obd;
    data += '\0';
    QByteArray readouts(10, '\0');
    readouts[0] = FCalibrationMode ? static_cast<char>(CalibrationModeArgument) : '\0';
    // One injector idle at a time: the pattern of sequential injection.
    readouts[4] = static_cast<char>(((1u << State.Cylinders) - 1) & ~1u);
    for (std::size_t i = 0; i < State.Readouts.size(); ++i)
        readouts[static_cast<int>(5 + i)] = static_cast<char>(State.Readouts[i]);
    data += static_cast<char>(readouts.size()) + readouts;

    ++FCycle;
    return TestPackets::Make1(1, 0, LiveContext, Message, data);
}

void SimEngine::Take(const QByteArray& Packet)
{
    if (Packet.size() < static_cast<qsizetype>(MorvPacketHeader1_t_::DataOffset))
        return;
    const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Packet.constData());
    const QByteArray data = TestPackets::Data1(Packet);
    if (header->Dev.Context() == CommandContext && data.size() == 1)
        Command(header->Msg, static_cast<std::uint8_t>(data[0]));
    else if (header->Dev.Context() == WriteContext && header->Msg >> 4 == SettingsBlock)
        WriteSettings(header->Msg, data);
}

void SimEngine::WriteSettings(std::uint8_t Message, const QByteArray& Data)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Data.constData());
    if ((Message & 15) == 0) { // the whole page
        std::copy_n(bytes, std::min<qsizetype>(Data.size(), FSettings.size()), FSettings.begin());
        return;
    }
    if (Data.size() < 4) // offset and count, then the bytes
        return;
    const unsigned offset = bytes[0] | bytes[1] << 8;
    const unsigned count = bytes[2] | bytes[3] << 8;
    for (unsigned i = 0; i < count && 4 + i < static_cast<unsigned>(Data.size()) && offset + i < FSettings.size(); ++i)
        FSettings[offset + i] = bytes[4 + i];
}

void SimEngine::Command(std::uint8_t Message, std::uint8_t Argument)
{
    switch (Message) {
    case 1: // fuel switch: to gas over a few cycles, back to petrol at once
        ++FFuelSwitches;
        if (FFuelState == 0) {
            FFuelState = 1;
            FSwitchCountdown = SwitchCycles;
        } else {
            FFuelState = 0;
            FSwitchCountdown = 0;
        }
        break;
    case 2:
        FInjectorMask = Argument;
        break;
    case 11:
        FCalibrationMode = Argument == CalibrationModeArgument;
        break;
    case 15:
        FMultiplier = Argument * 0.01;
        break;
    default:
        break;
    }
}
