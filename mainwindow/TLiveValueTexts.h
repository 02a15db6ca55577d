#pragma once
#include <QString>
#include <functional>

class TModulJezyka;
class TSterownik;
struct TParametrBiezacy;

// What every view of a live value shares: its display name in the user's
// language, its value scaled and converted for the display, the text of
// that value with its unit, and whether it can be shown at all. A value
// is named by its id: 1-12 controller values, 13-28 injection times,
// 256 + n OBD PID n, -2 and -1 the oscilloscope's status strips.
class TLiveValueTexts {
public:
    TLiveValueTexts(const TSterownik& Model, const TModulJezyka& Language);

    // Gas pressure shown as the sum of gas and manifold pressure.
    bool AbsolutePressure() const { return FAbsolutePressure; }
    void SetAbsolutePressure(bool On) { FAbsolutePressure = On; }
    // The lambda shown as AFR: 0 none, 1 lambda 1, 2 lambda 2.
    std::function<int()> AfrSelection;
    // Whether the model's values stand for a controller on the line: before
    // the first connection they are the model's defaults, and from the
    // moment the link leaves "connected" until it is connected again they
    // are those of a controller no longer heard.
    bool ValuesKnown() const { return FValuesKnown; }
    void SetValuesKnown(bool Known) { FValuesKnown = Known; }

    // Variant 0 the full name, 1 the short name, 2 the chart name.
    QString Name(int Id, int Variant) const;
    QString UnitText(int Id) const;
    double Scale(const TParametrBiezacy& Value, int Id) const;
    // A value in bar or °C as the unit index shows it: psi or °F.
    static double InDisplayUnit(double Value, int UnitIndex);
    // 0 for a value without descriptor or while no value is known.
    double DisplayValue(int Id) const;
    // "-" for a value without descriptor or while no value is known.
    QString Format(int Id, bool WithUnit) const;
    // The FormatFloat pattern with the unit appended as a quoted literal.
    static QString MakeValueFormat(const QString& Format, const QString& Unit);
    QString MakeFormat(int Id) const;
    bool IsAvailable(int Id) const;
    static bool IsInjectionTime(int Id) { return Id >= 13 && Id <= 28; }

private:
    bool ShownAsAfr(int Id) const;

    const TSterownik& FModel;
    const TModulJezyka& FLanguage;
    bool FAbsolutePressure = false;
    bool FValuesKnown = false;
};
