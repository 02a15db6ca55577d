#pragma once
class TComboBoxEx;
class TComponent;
class TEdit;
namespace Vcl::Morvctrls {
class TSpinner;
}

// The editors of the vehicle record, with the limits and steps that both the
// vehicle page and the wizard pages give them; the caller places them. The
// text limits keep the largest record within the controller's block.
namespace TVehicleEditors {

constexpr int VinLength = 17, MakeLength = 20, ModelLength = 40, EngineCodeLength = 20, ReducerLength = 30;

// A make or model list: editable, suggesting the items.
TComboBoxEx* Names(TComponent* Owner, const char* Name, int MaxLength);
TEdit* Text(TComponent* Owner, const char* Name, int MaxLength, bool UpperCase);
Vcl::Morvctrls::TSpinner* Power(TComponent* Owner);
Vcl::Morvctrls::TSpinner* Capacity(TComponent* Owner);
Vcl::Morvctrls::TSpinner* Year(TComponent* Owner);
Vcl::Morvctrls::TSpinner* Mileage(TComponent* Owner);

} // namespace TVehicleEditors
