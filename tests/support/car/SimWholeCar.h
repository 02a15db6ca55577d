#pragma once
// The whole car as pelm-sim-pty serves it: the installation in the
// controller, the engine idling with wandering values, the vehicle's OBD
// module with its boot loader, and the controller's own OBD side on the same
// vehicle. The controller is given pointers to the parts here: this object
// outlives the controller's use of them, or takes them back with Unfit.
#include "tests/support/SimEngine.h"
#include "tests/support/SimObdBootLoader.h"
#include "tests/support/SimObdModule.h"

class SimController;

class SimWholeCar {
public:
    SimWholeCar();
    SimWholeCar(const SimWholeCar&) = delete;
    SimWholeCar& operator=(const SimWholeCar&) = delete;

    // The car into Controller; with DigitalPanel its switch is the digital
    // RGB panel.
    void Fit(SimController& Controller, bool DigitalPanel);
    // The engine and the OBD sides away from Controller again.
    static void Unfit(SimController& Controller);

private:
    SimEngine FEngine;
    SimObdBootLoader FObdLoader;
    SimObdModule FObd{ 6 };
    SimObdModule FControllerObd{ 5 };
};
