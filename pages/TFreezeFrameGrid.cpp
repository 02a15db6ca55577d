/*
 * Shows the controller's freeze frames side by side, one column per frame, with the row names in
 * column 0. Fill sizes the grid first, then has FillNames and FillFrame write the same fixed order
 * of rows, so a row added or moved in one must follow in the other. The raw bytes are scaled here
 * and shown in metric or US units as the model is set. ReasonText later reads back the reason
 * number that FillFrame left in row 1.
 */
#include "pages/TFreezeFrameGrid.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"
#include "pages/TEventTexts.h"
#include "platform/vcl/TAdvStringGrid.h"

#include <QLocale>

#include <algorithm>

namespace {

// The fixed rows before the injection times, which take two rows per cylinder from row 12 on.
constexpr int NameRows = 12;
constexpr int UnitRpm = 1, UnitBar = 2, UnitCelsius = 4, UnitVolt = 5, UnitMs = 6, UnitFahrenheit = 26, UnitPsi = 27;
constexpr int UsUnitSystem = 1;
constexpr double BarPerStep = 0.01, VoltPerStep = 0.005, PetrolMsPerStep = 0.004, GasMsPerStep = 0.1;

// printf's digits with the user's decimal separator.
QString Number(const char* Format, double Value)
{
    return QString::asprintf(Format, Value).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The high byte comes first, as in the frame's time and engine speed: 0x01, 0x2C is 300.
int BigEndian(const ECUFreezeFrame1_t_& Frame, int At)
{
    return Frame.Bytes[At] << 8 | Frame.Bytes[At + 1];
}

// The low byte comes first, as in the injection times: 0x2C, 0x01 is 300.
int LittleEndian(const ECUFreezeFrame1_t_& Frame, int At)
{
    return Frame.Bytes[At] | Frame.Bytes[At + 1] << 8;
}

} // namespace

TFreezeFrameGrid::TFreezeFrameGrid(TAdvStringGrid& Grid, const TSterownik& Model, const TEventTexts& Texts)
    : FGrid(Grid)
    , FModel(Model)
    , FTexts(Texts)
{
}

bool TFreezeFrameGrid::UsUnits() const
{
    return FModel.UnitSystem == UsUnitSystem;
}

QString TFreezeFrameGrid::Unit(int Index) const
{
    return FTexts.Language().GetUnitText(Index);
}

// One step is 0.01 bar, so 150 shows as 1.50 bar; psi is converted from that value.
QString TFreezeFrameGrid::PressureText(std::uint8_t Raw) const
{
    const double bar = Raw * BarPerStep;
    return Number("%5.2f", UsUnits() ? TSterownik::BarToPsi(bar) : bar) + QLatin1Char(' ')
        + Unit(UsUnits() ? UnitPsi : UnitBar);
}

// The raw byte is offset by 128, so 128 is 0 degrees Celsius and 148 is 20.
QString TFreezeFrameGrid::TemperatureText(std::uint8_t Raw) const
{
    const double celsius = Raw - 128.0;
    return Number("%5.0f", UsUnits() ? TSterownik::CelsiusToFahrenheit(celsius) : celsius) + QLatin1Char(' ')
        + Unit(UsUnits() ? UnitFahrenheit : UnitCelsius);
}

bool TFreezeFrameGrid::Fill()
{
    const std::vector<ECUFreezeFrame1_t_>& frames = FModel.Vehicle().FreezeFrames;
    const int count = static_cast<int>(frames.size());
    const int cylinders = FModel.ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs];
    // A column for values stays even without frames, next to the names.
    FGrid.SetColCount(std::max(count, 1) + 1);
    FGrid.SetRowCount(NameRows + 2 * cylinders);
    FillNames(cylinders);
    for (int column = 1; column <= count; ++column)
        FillFrame(column, frames[column - 1], cylinders);
    // Runs only when there are no frames: the spare column loses its texts and its reason numbers,
    // so nothing of an earlier fill shows.
    for (int column = count + 1; column < FGrid.ColCount(); ++column)
        for (int row = 0; row < FGrid.RowCount(); ++row) {
            FGrid.SetCells(column, row, QString());
            FGrid.SetObjects(column, row, 0);
        }
    FGrid.SelectCell(1, 1);
    return count > 0;
}

void TFreezeFrameGrid::FillNames(int Cylinders)
{
    const TModulJezyka& language = FTexts.Language();
    // The maximum in the row names is what a full byte of 255 stands for, 2.55 bar, given in the
    // same unit as the values below it.
    const double pressureFactor = UsUnits() ? TSterownik::BarToPsi(BarPerStep) : BarPerStep;
    const QString pressureMax = QStringLiteral(" (Max. %1 %2)")
                                    .arg(Number("%4.2f", 255 * pressureFactor), Unit(UsUnits() ? UnitPsi : UnitBar));
    const QString voltageMax = QStringLiteral(" (Max. %1 %2)").arg(Number("%4.2f", 255 * VoltPerStep), Unit(UnitVolt));
    const QString names[NameRows] = { language.GetExtraText(61), language.GetExtraText(62), language.GetTagCaption(95),
        language.GetTagCaption(55), language.GetLiveParamName(1), language.GetLiveParamName(3) + pressureMax,
        language.GetLiveParamName(4) + pressureMax, language.GetLiveParamName(7) + voltageMax,
        language.GetLiveParamName(8) + voltageMax, language.GetLiveParamName(5), language.GetLiveParamName(6),
        language.GetLiveParamName(2) };
    for (int row = 0; row < NameRows; ++row)
        FGrid.SetCells(0, row, names[row]);
    // Two names per cylinder, taken in sequence from index 13, so cylinder 2 has 15 and 16 in rows
    // 14 and 15.
    for (int k = 0; k < 2 * Cylinders; ++k)
        FGrid.SetCells(0, NameRows + k, language.GetLiveParamName(13 + k));
}

void TFreezeFrameGrid::FillFrame(int Column, const ECUFreezeFrame1_t_& Frame, int Cylinders)
{
    const auto& b = Frame.Bytes;
    const int reason = b[0];
    FGrid.SetCells(Column, 0, QStringLiteral("%1: %2").arg(FTexts.Language().GetExtraText(60)).arg(Column));
    FGrid.SetCells(Column, 1, QStringLiteral("%1: %2").arg(reason).arg(FTexts.SwitchReasonText(reason, false)));
    // The number is kept beside the text, so ReasonText need not parse the cell.
    FGrid.SetObjects(Column, 1, reason);
    FGrid.SetCells(Column, 2, QString::number(b[1]));
    FGrid.SetCells(Column, 3, QString::asprintf("%4u:%02u:%02u", BigEndian(Frame, 2), b[4], b[5]));
    // The engine speed is sent in tens: a raw 90 shows as 900.
    FGrid.SetCells(Column, 4, QString::asprintf("%5i ", BigEndian(Frame, 6) * 10) + Unit(UnitRpm));
    FGrid.SetCells(Column, 5, PressureText(b[8]));
    FGrid.SetCells(Column, 6, PressureText(b[9]));
    FGrid.SetCells(Column, 7, Number("%5.2f", b[10] * VoltPerStep) + QLatin1Char(' ') + Unit(UnitVolt));
    FGrid.SetCells(Column, 8, Number("%5.2f", b[11] * VoltPerStep) + QLatin1Char(' ') + Unit(UnitVolt));
    FGrid.SetCells(Column, 9, TemperatureText(b[12]));
    FGrid.SetCells(Column, 10, TemperatureText(b[13]));
    FGrid.SetCells(Column, 11, QString::asprintf("%5i %%", b[14]));
    for (int n = 0; n < Cylinders; ++n) {
        // The grid follows the controller's number of injector outputs, which may exceed what a
        // frame holds; cylinders beyond that stay blank and no bytes are read for them.
        const bool inFrame = n < CylindersInFrame;
        const int row = NameRows + 2 * n;
        FGrid.SetCells(Column, row,
            inFrame
                ? Number("%4.2f", LittleEndian(Frame, 32 + 4 * n) * PetrolMsPerStep) + QLatin1Char(' ') + Unit(UnitMs)
                : QString());
        FGrid.SetCells(Column, row + 1,
            inFrame ? Number("%4.2f", LittleEndian(Frame, 34 + 4 * n) * GasMsPerStep) + QLatin1Char(' ') + Unit(UnitMs)
                    : QString());
    }
}

// The long reason text for a frame's column; empty for the names, for columns outside the grid and
// for a blank column, whose stored 0 would otherwise appear as reason "(0)".
QString TFreezeFrameGrid::ReasonText(int Column) const
{
    if (Column <= 0 || Column >= FGrid.ColCount() || FGrid.RowCount() < 2 || FGrid.Cells(Column, 1).isEmpty())
        return {};
    return FTexts.SwitchReasonText(static_cast<int>(FGrid.Objects(Column, 1)), true);
}
