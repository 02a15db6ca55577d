#pragma once
// A simulated engine behind the simulated controller: a script of engine
// speed, load, pressures, temperatures, ignition and petrol injection time
// over live-data cycles, and the controller's side of fuel switching, gas
// injector masks, calibration mode and the gas multiplier. Its live-data
// replies carry the record layout the program parses.
#include <QByteArray>

#include <array>

#include <cstdint>
#include <functional>
#include <map>

class SimObdModule;

class SimEngine {
public:
    struct TState {
        double Speed = 800;                // rpm
        double Load = 30;                  // %
        double ManifoldPressure = 0.35;    // bar
        double GasPressure = 1.10;         // bar
        double ReducerTemperature = 70;    // °C
        double GasTemperature = 35;        // °C
        double Lambda1 = 0;                // V
        double Battery = 13.9;             // V
        double InjectorPressure = 1.2;     // V, the injector pressure sensor's
        double ControllerTemperature = 38; // °C
        double PetrolTime = 3.0;           // ms per cylinder on petrol
        // The gas multiplier at which the petrol time on gas equals the one
        // on petrol: below it the engine runs lean and the time grows.
        double RightMultiplier = 1.10;
        int Cylinders = 4;
        bool Ignition = true;
        bool Errors = false;
        bool GasPressureLow = false;
        // Bit 13 of the flag word: the gas injectors' names marked.
        bool GasNamesMarked = false;
        // Speed, pressures and lambda wander around their values as a real
        // engine's do at idle, so that a person sees the values live.
        bool Wandering = false;
        // The switch display as the controller reports it: bit n (1 to 4)
        // lights n level LEDs, bit 0 alone the reserve.
        std::uint8_t SwitchDisplay = 0;
        // Item A carries one byte more, as controllers of record layout 2 send it.
        bool LongStatus = false;
        // Cylinder k's petrol time differs from the others by Spread[k] ms.
        std::array<double, 8> Spread{ 0.05, 0, -0.05, 0, 0.05, 0, -0.05, 0 };
        // The five calibration readouts the controller reports beside its
        // calibration status, raw.
        std::array<std::uint8_t, 5> Readouts{};
    };

    // Petrol and gas time units of the identification (ms per unit).
    static constexpr double PetrolUnit = 0.004;
    static constexpr double GasUnit = 0.1;
    // Cycles a switch from petrol to gas takes.
    static constexpr int SwitchCycles = 3;

    TState State;
    // The controller's own OBD side, whose status each live reply carries
    // in its OBD item; null for a controller without one.
    const SimObdModule* Obd = nullptr;

    // A change of the script, made when the cycle count reaches Cycle.
    void At(int Cycle, std::function<void(TState&)> Change);
    // One live-data reply (session byte Session) to the request of message
    // Message, and one cycle further.
    QByteArray LiveReply(std::uint8_t Session, std::uint8_t Message = 10);
    // A packet of the program (plain data): commands and writes it acts on.
    void Take(const QByteArray& Packet);

    int Cycle() const { return FCycle; }
    int FuelState() const { return FFuelState; }
    // Puts the engine in a work state (0 petrol, 1 waiting, 2 switching,
    // 3 gas) that lasts until the next fuel switch.
    void SetFuelState(int State)
    {
        FFuelState = State;
        FSwitchCountdown = 0;
    }
    bool CalibrationMode() const { return FCalibrationMode; }
    std::uint8_t InjectorMask() const { return FInjectorMask; }
    double Multiplier() const { return FMultiplier; }
    int FuelSwitches() const { return FFuelSwitches; }
    // The settings as the program last wrote them.
    std::uint8_t Setting(int Address) const { return FSettings[Address]; }
    // The petrol time cylinder k (0-based) shows now (ms).
    double PetrolTimeOf(int Cylinder) const;

private:
    void Command(std::uint8_t Message, std::uint8_t Argument);
    void WriteSettings(std::uint8_t Message, const QByteArray& Data);

    std::multimap<int, std::function<void(TState&)>> FScript;
    int FCycle = 0;
    int FFuelState = 0;
    int FSwitchCountdown = 0;
    bool FCalibrationMode = false;
    std::uint8_t FInjectorMask = 255;
    double FMultiplier = 1.0;
    int FFuelSwitches = 0;
    std::array<std::uint8_t, 256> FSettings{};
};
