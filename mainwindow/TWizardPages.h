#pragma once

class TForm;
class TModulJezyka;
class TWizardNavigator;
class TCreatorStartPage;
class TCreatorPageVehicleInfo;
class TCreatorPageEngineInfo;
class TCreatorPageEngineRPM;
class TCreatorPageEngineConfig;
class TCreatorPageOutputControl;
class TCreatorPageComponents;
class TCreatorPageSwitchConfig;
class TCreatorPageSwitchOpts;
class TCreatorPageCalibration;
class TCreatorPageAdaptation;
class TCreatorFinalPage;

// The configuration wizard's twelve pages, owned by the main window and
// entered in the navigator's table in their order.
class TWizardPages {
public:
    TWizardPages(TForm* Owner, TWizardNavigator& Navigator);

    // Every page by its Tags, shown or not.
    void Translate(TModulJezyka& Language) const;

    TCreatorStartPage* Start;
    TCreatorPageVehicleInfo* VehicleInfo;
    TCreatorPageEngineInfo* EngineInfo;
    TCreatorPageEngineRPM* EngineRPM;
    TCreatorPageEngineConfig* EngineConfig;
    TCreatorPageOutputControl* OutputControl;
    TCreatorPageComponents* Components;
    TCreatorPageSwitchConfig* SwitchConfig;
    TCreatorPageSwitchOpts* SwitchOpts;
    TCreatorPageCalibration* Calibration;
    TCreatorPageAdaptation* Adaptation;
    TCreatorFinalPage* Final;

private:
    TWizardNavigator& FNavigator;
};
