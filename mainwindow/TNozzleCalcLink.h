#pragma once
#include <cstdint>
#include <functional>

class TModulJezyka;
class TObject;
class TSterownik;
class TWndNozzleCalc;

// The nozzle calculator as the main window fills it and takes its result:
// the injectors of the controller's catalogue that have calculator data,
// the inputs from the settings and the vehicle record, and the computed
// bore written into setting 11.
class TNozzleCalcLink {
public:
    // Settings addresses and the other inputs UpdateInputs knows.
    static constexpr int AllInputs = -1;
    static constexpr int EnginePower = -2;
    static constexpr int InjectionTime = -3;

    TNozzleCalcLink(TSterownik& Controller, TWndNozzleCalc& Window);
    ~TNozzleCalcLink();
    TNozzleCalcLink(const TNozzleCalcLink&) = delete;
    TNozzleCalcLink& operator=(const TNozzleCalcLink&) = delete;

    // The window's texts in the language's words, its lists' items too.
    void Translate(TModulJezyka& Language);
    void FillInjectorList();
    // The injector a value of setting 9 names, when the list has it.
    void SelectInjector(std::uint32_t Value);
    // Refills the inputs What stands for: a settings address or one of the
    // constants above; other addresses change nothing.
    void UpdateInputs(int What);
    // The longest petrol injection time the calculator proposes, in ms,
    // from the petrol map's largest value as the controller last reported it.
    int UpdateDefaultInjectionTime();
    // Setting 11 from the computed bore, when the inputs give one; the
    // window closes with Close.
    void ApplyNozzleDiameter(bool Close);

    // Writes a setting, clamped to 0..255.
    std::function<void(int Address, int Value)> WriteSetting;
    // Shows the page of the nozzle-diameter editor and focuses it.
    std::function<void()> FocusNozzleEditor;

private:
    void LoadNozzleTable();
    void InjectorSelect(TObject* Sender);
    void MapMaximumChanged(std::uint8_t Value);
    void SetClick(TObject* Sender);
    void ApplyClick(TObject* Sender);
    void ResetClick(TObject* Sender);

    TSterownik& FController;
    TWndNozzleCalc& FWindow;
};
