#pragma once
class TComboBoxEx;
class TEdit;
namespace Vcl::Morvctrls {
class TSpinner;
}

// One set of the vehicle record's editors: the vehicle page's or the
// wizard pages'.
struct TVehicleEditorSet {
    TComboBoxEx* Make = nullptr;
    TComboBoxEx* Model = nullptr;
    TEdit* Vin = nullptr;
    TEdit* EngineCode = nullptr;
    Vcl::Morvctrls::TSpinner* Power = nullptr;
    Vcl::Morvctrls::TSpinner* Capacity = nullptr;
    Vcl::Morvctrls::TSpinner* Year = nullptr;
    Vcl::Morvctrls::TSpinner* Mileage = nullptr;
    TEdit* ReducerMaker = nullptr;
    TEdit* ReducerModel = nullptr;
};
