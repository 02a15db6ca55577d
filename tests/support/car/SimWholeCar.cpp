/*
 * Owns the engine and OBD parts of one vehicle and lends them to a controller by pointer.
 */
#include "tests/support/car/SimWholeCar.h"

#include "tests/support/SimController.h"
#include "tests/support/car/SimCar.h"

SimWholeCar::SimWholeCar()
{
    FEngine.State.Wandering = true;
    FObd.BootLoader = &FObdLoader;
    SimCar::Equip(FObd);
}

void SimWholeCar::Fit(SimController& Controller, bool DigitalPanel)
{
    SimCar::Install(Controller);
    // This follows Install because it changes the switch of an installation already laid in.
    if (DigitalPanel)
        SimCar::FitDigitalPanel(Controller);
    Controller.SetEngine(&FEngine);
    Controller.SetObdModule(&FObd);
    SimCar::FitOwnObd(Controller, FEngine, FControllerObd);
}

void SimWholeCar::Unfit(SimController& Controller)
{
    Controller.SetEngine(nullptr);
    Controller.SetObdModule(nullptr);
}
