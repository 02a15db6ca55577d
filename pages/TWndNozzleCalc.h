#pragma once
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScrollCode.h"

#include <QString>
#include <QStringList>
#include <vector>

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TCustomPanel;
using TPanel = TCustomPanel;
namespace InjectorCatalogue {
struct TInjectorData;
}
namespace Vcl::Morvctrls {
class TSpinner;
}

// The nozzle calculator: the bore of the gas injectors' nozzles for an
// engine from the injector, the injection mode, the fuel, the cylinders,
// the power, the longest petrol injection time and the gas pressure; shown
// within the injector's usable range, or as the marked nozzle of its set.
class TWndNozzleCalc : public TForm {
    Q_OBJECT
public:
    enum TPowerUnit { pu_Hp, pu_kW };
    struct TNozzleProperty {
        double Diameter = 0;
        QString Marking;
        std::int32_t Colour = NoColour;
    };
    static constexpr std::int32_t NoColour = 0x1FFFFFFF;

    explicit TWndNozzleCalc(TComponent* AOwner);

    TPanel* GridPanel1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TComboBox* ComboBox3;
    Vcl::Morvctrls::TSpinner* Spinner1;
    Vcl::Morvctrls::TSpinner* Spinner2;
    TComboBox* ComboBox4;
    Vcl::Morvctrls::TSpinner* Spinner3;
    TLabel* Label9;
    Vcl::Morvctrls::TSpinner* Spinner4;
    TLabel* Label10;
    TPanel* GridPanel4;
    TEdit* Edit1;
    TLabel* Label11;
    TPanel* GridPanel2;
    TPanel* Panel1;
    TPanel* GridPanel3;
    TPanel* Panel2;
    TPanel* Panel3;
    TPanel* Panel4;
    TPanel* Panel5;
    TLabel* Label12;
    TLabel* Label13;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;

    // The item texts of the mode, fuel and power-unit lists, in their order;
    // the choices stay.
    void SetListTexts(const QStringList& Modes, const QStringList& Fuels, const QStringList& Units);
    void SetHorsePower(double Value) { SetPower(pu_Hp, Value); }
    void SetDefHorsePower(double Value);
    TPowerUnit PowerUnit() const;
    void SetPowerUnit(TPowerUnit Unit);
    void SetPower(TPowerUnit Unit, double Value);
    static double PowerToHp(TPowerUnit Unit, double Value);
    // The injector whose range, factors and marked nozzles count; none
    // leaves no range.
    void SetInjector(const InjectorCatalogue::TInjectorData* Injector);
    void Recalculate();
    // The computed bore in mm, a marked nozzle's when the injector has a set;
    // the last one computed while the inputs give none.
    double NozzleDiameter() const { return FResult.Diameter; }
    // The inputs gave a result at the last calculation.
    bool HasResult() const { return FHasResult; }
    const TNozzleProperty& Result() const { return FResult; }
    double LowerLimit() const { return FLower; }
    double UpperLimit() const { return FUpper; }

protected:
    void DoShow() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    bool ComputeNozzleDiameter(TNozzleProperty& Result) const;
    void ShowNozzleRange();
    void LayoutControls();
    void LayoutResultArea(int Left, int Top, int Width, int Height, int W, int H);
    void SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position);
    void ComboBoxSelect(TObject* Sender);
    void Button4Click(TObject* Sender);

    double FPower = 100;
    double FDefPower = 100;
    double FLower = 1.5;
    double FUpper = -0.0;
    double FOverall = 1.0;
    double FTime = 1.0;
    TNozzleProperty FResult;
    bool FHasResult = false;
    std::vector<TNozzleProperty> FNozzles;
};

extern TWndNozzleCalc* WndNozzleCalc;
