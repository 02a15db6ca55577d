#pragma once
#include "controller/TZdarzenieRejestruStanuPracy.h"
#include "controller/TZdarzenieRejestruStanuPracyOld.h"

#include <QString>

#include <functional>
#include <vector>

class TAdvStringGrid;
class TEventTexts;

// Fills the operating-state log grid: number, event and the oscilloscope
// time of each entry; a header and at least one row, empty when the log is.
namespace TOperatingLogGrid {

using TTimeText = std::function<QString(double Seconds)>;

void Fill(TAdvStringGrid& Grid, const std::vector<TZdarzenieRejestruStanuPracy>& Log, const TEventTexts& Texts,
    const TTimeText& TimeText);
// An older archive's log: two texts an entry, shown as they are.
void FillOld(TAdvStringGrid& Grid, const std::vector<TZdarzenieRejestruStanuPracyOld>& Log);

} // namespace TOperatingLogGrid
