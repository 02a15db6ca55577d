/*
 * Creates the input controls of a vehicle record, each with its name, limits and steps already
 * set. The functions give the control an owner but no parent or position, so the caller must
 * supply both before it can be seen in a form.
 */
#include "pages/TVehicleEditors.h"

#include "controls/TSpinner.h"
#include "platform/vcl/TComboBoxEx.h"
#include "platform/vcl/TEdit.h"

#include <QString>

#include <cstdint>
#include <limits>

using Vcl::Morvctrls::TSpinner;

namespace TVehicleEditors {

namespace {

template <typename T>
T* Named(T* Control, const char* Name)
{
    Control->SetName(QString::fromLatin1(Name));
    return Control;
}

// The range runs from 0 to the largest 32-bit integer, so these spinners do not reject an
// implausible entry such as year 0.
TSpinner* Spinner(TComponent* Owner, const char* Name, int Step, int LargeStep, const QString& Format,
    double Sensitivity)
{
    auto* spinner = Named(new TSpinner(Owner), Name);
    spinner->SetMin(0);
    spinner->SetMax(std::numeric_limits<std::int32_t>::max());
    spinner->SetIncrement(Step);
    spinner->SetLargeIncrement(LargeStep);
    spinner->SetFormat(Format);
    spinner->SetSensitivity(Sensitivity);
    return spinner;
}

} // namespace

TComboBoxEx* Names(TComponent* Owner, const char* Name, int MaxLength)
{
    auto* names = Named(new TComboBoxEx(Owner), Name);
    names->SetMaxLength(MaxLength);
    return names;
}

TEdit* Text(TComponent* Owner, const char* Name, int MaxLength, bool UpperCase)
{
    auto* edit = Named(new TEdit(Owner), Name);
    edit->SetMaxLength(MaxLength);
    if (UpperCase)
        edit->SetCharCase(ecUpperCase);
    return edit;
}

TSpinner* Power(TComponent* Owner)
{
    return Spinner(Owner, "edtInfoMocSilnika", 1, 10, QStringLiteral(",0"), 0.25);
}

TSpinner* Capacity(TComponent* Owner)
{
    return Spinner(Owner, "edtInfoPojemnosc", 10, 100, QStringLiteral(",0"), 0.25);
}

TSpinner* Year(TComponent* Owner)
{
    // The format is "0" and not ",0" as in the other three, since a year is written without a
    // thousands separator.
    return Spinner(Owner, "edtInfoRok", 1, 10, QStringLiteral("0"), 0.25);
}

TSpinner* Mileage(TComponent* Owner)
{
    return Spinner(Owner, "edtInfoPrzebieg", 100, 10000, QStringLiteral(",0"), 5.0);
}

} // namespace TVehicleEditors
