#pragma once
// A believable car for the simulated controller: a four-cylinder petrol
// engine converted to LPG and driven a while, as a technician finds it when
// connecting. The memory areas hold the model's own factory settings with
// this installation's choices, maps learned by a tuned engine, a few counted
// errors and change-history days, and the vehicle's record; the OBD side
// reads a few PIDs and keeps one stored trouble code.
//
// The controller's default memory stays a byte pattern that tests check
// addresses against; the pseudo-terminal tool and the tests that want a car
// put this one in.
class SimController;
class SimEngine;
class SimMemory;
class SimObdModule;

namespace SimCar {

// Lays the installation into the memory and its error list.
void Install(SimMemory& Memory);
// The same into the controller's memory.
void Install(SimController& Controller);
// Makes the installation's switch the digital RGB panel: switch type 3 on a
// controller of the hardware that drives it.
void FitDigitalPanel(SimController& Controller);
// The vehicle's OBD side: the PIDs of an idling warm engine and one stored code.
void Equip(SimObdModule& Obd);
// The controller's own OBD side on the same vehicle (packet class 5): it
// answers the controller's OBD requests and reports its status inside the
// engine's live data, as a controller with OBD does.
void FitOwnObd(SimController& Controller, SimEngine& Engine, SimObdModule& Obd);

// What the installation holds, for tests that check it arrived.
inline constexpr int Cylinders = 4;
inline constexpr const char* Vin = "TMBCA61Z582114377";
inline constexpr const char* Make = "Skoda";
inline constexpr const char* Model = "Octavia";
inline constexpr const char* StoredCode = "P0171";

} // namespace SimCar
