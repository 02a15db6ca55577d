#pragma once
#include "mainwindow/TAfr.h"

#include <array>
#include <functional>

class TFrmUstawieniaAFR;
class TMenuItem;
class TModulJezyka;
class TObject;
class TOpcjeProgramuRejestr;
class TSterownik;

// A lambda input shown as an air-fuel ratio: which input carries the AFR
// meter (0 none, 1 lambda 1, 2 lambda 2), the line through the two points,
// stored with the window state, and the live-value descriptors of both
// lambda inputs rewritten by them. While an input reads as AFR it shows no
// volt unit.
class TAfrDisplay {
public:
    // The menu's three choices: off, lambda 1, lambda 2.
    TAfrDisplay(TSterownik& Controller, const std::array<TMenuItem*, 3>& InputItems);

    // The window the program created beside the main window; its handlers
    // apply what the user edits at once.
    void BindWindow(TFrmUstawieniaAFR& Window);
    // The input the live values read as AFR: the window's choice while it
    // is bound, else the stored one.
    int AfrInputMode() const;
    TAfr GetAfrPoints() const;

    void Load(TOpcjeProgramuRejestr& Store);
    void Save(TOpcjeProgramuRejestr& Store) const;
    // The window, translated and filled from the stored values, modally: OK
    // stores what it shows, anything else takes the stored values back.
    void ShowWindow(TModulJezyka& Language);
    void ApplyAfrScale();
    // Called after every change of the lambda inputs' descriptors: the views
    // take the new names, units and formats.
    std::function<void()> Applied;

private:
    void ShowAfrSettings();
    void ReadAfrSettings();
    void UpdateAfrCalculator();
    void ShowAfrMode();
    void InputItemClick(TObject* Sender);
    void EditChange(TObject* Sender);
    void CalculatorChange(TObject* Sender);
    void DefaultsClick(TObject* Sender);

    TSterownik& FController;
    std::array<TMenuItem*, 3> FInputItems;
    TFrmUstawieniaAFR* FWindow = nullptr;
    int FInput = 0;
    TAfr FStored;
};
