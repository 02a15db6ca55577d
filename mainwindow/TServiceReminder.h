#pragma once
#include <functional>

class TComboBox;
class TEdit;
class TLabel;
class TModulJezyka;
class TSterownik;
namespace Vcl::Morvctrls {
class TSpinner;
}

// The vehicle's service reminder: either the hours left to the service, or
// the list of service distances with the one that the hours left give at the
// average speed selected.
class TServiceReminder {
public:
    struct TControls {
        TComboBox* Distances;
        TEdit* Hours;
        TLabel* Caption;
        Vcl::Morvctrls::TSpinner* Speed;
    };
    static constexpr int HoursTag = 57, DistanceTag = 228;
    static constexpr int MinSpeed = 40, MaxSpeed = 100, DefaultSpeed = 50;

    TServiceReminder(const TSterownik& Model, const TModulJezyka& Language, const TControls& Controls);

    // ShowHours: the hours instead of the list; UpdateDistance: the list
    // selects the distance that the hours left give.
    void Show(bool ShowHours, bool UpdateDistance);
    bool HoursShown() const;

    // The reminder changed: the error views follow.
    std::function<void()> Changed;

private:
    const TSterownik& FModel;
    const TModulJezyka& FLanguage;
    TControls FControls;
};
