#pragma once
#include <functional>

class TObject;
class TSterownik;
class TWizardPages;
class TWizardView;

// What the wizard pages' own buttons do: each "Auto" takes what the
// controller detected (or, for the signal threshold, the controller's
// default) into its setting when there is something to take, the nozzle
// calculator's button opens the calculator, and "Finish" leaves the wizard. The plain edits of the components page put
// the setting hint away, as they have none.
class TWizardActions {
public:
    TWizardActions(const TWizardPages& Pages, const TSterownik& Model, TWizardView& View);

    std::function<void(int Address, int Value)> WriteSetting;
    std::function<void()> NozzleCalculator;
    std::function<void()> Finished;

private:
    void ThresholdAuto(TObject* Sender);
    void DivisorAuto(TObject* Sender);
    void LogicAuto(TObject* Sender);
    void CylindersAuto(TObject* Sender);
    void InjectionTypeAuto(TObject* Sender);
    void NozzleCalculatorClick(TObject* Sender);
    void FinishClick(TObject* Sender);
    void Write(int Address, int Value) const;

    const TSterownik& FModel;
};
