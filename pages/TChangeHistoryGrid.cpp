/*
 * Turns the list of changes into coloured grid rows below the header, using DateText and PcIdText
 * for the cells that need formatting.
 */
#include "pages/TChangeHistoryGrid.h"

#include "foundation/LanguageLocale.h"
#include "foundation/TModulJezyka.h"
#include "platform/vcl/TAdvStringGrid.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

void TChangeHistoryGrid::Fill(TAdvStringGrid& Grid, const std::list<TRekordZmiana>& History,
    const TModulJezyka& Language)
{
    const int count = static_cast<int>(History.size());
    // One row below the header stays even without changes; it is cleared so that no earlier entry
    // remains.
    Grid.SetRowCount(std::max(count, 1) + 1);
    if (count == 0) {
        Grid.ClearRow(1);
        return;
    }
    // The list is walked from its front while the rows are filled from the bottom up, so the last
    // record ends in row 1.
    int row = count;
    for (const TRekordZmiana& record : History) {
        const TColor colour = record.Kind == TRekordZmiana::FirstConnection ? FirstConnectionColour : clWhite;
        Grid.SetCells(0, row, DateText(record.Date, LanguageLocale::Of(Language.CurrentLanguage())));
        Grid.SetCells(1, row, Language.GetHistoryEventText(record.Kind));
        Grid.SetCells(2, row, PcIdText(record.PcId));
        for (int col = 0; col < 3; ++col)
            Grid.SetColors(col, row, colour);
        --row;
    }
}

QString TChangeHistoryGrid::DateText(TDateTime Date, const QLocale& Locale)
{
    const double days = std::floor(Date);
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::lround((Date - days) * 86400000.0)));
    // The whole part counts days from 30 December 1899 and the fraction is the time of day: 2.25
    // is 1 January 1900, 06:00.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    if (time == QTime(0, 0))
        return Locale.toString(day, QLocale::ShortFormat);
    if (Date >= 0 && Date < 1)
        return Locale.toString(time, QLocale::LongFormat);
    return Locale.toString(QDateTime(day, time), QLocale::ShortFormat);
}

QString TChangeHistoryGrid::PcIdText(const TZapisZmiany::TPcId& PcId)
{
    // The bytes appear in stored order, with none of the swapping some GUID forms use.
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(PcId.data()), PcId.size()).toHex().toUpper();
    return QString::fromLatin1(
        hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20));
}
