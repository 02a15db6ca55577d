/*
 * Turns recorded bytes into hex text, either one chart record's inner item or a whole recording
 * cut into 128-byte rows. RecordLine follows two length bytes to the item and checks each position
 * before reading there.
 */
#include "pages/TServiceDumps.h"

#include <algorithm>

namespace TServiceDumps {

namespace {

constexpr int ItemLengthByte = 7, ItemBase = 8;
// After this many bytes of the item a wider gap sets the rest apart.
constexpr int GapAfter = 6;

QString Hex2(std::uint8_t Value)
{
    return QStringLiteral("%1 ").arg(Value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

std::optional<QString> RecordLine(const std::uint8_t* Record)
{
    // With 10 in byte 7, k is 18; with 10 in byte 18 too, s is 22. Either can pass the record's
    // end, as a byte goes up to 255.
    const int k = Record[ItemLengthByte] + ItemBase;
    if (k >= RecordSize)
        return std::nullopt;
    const int s = 2 * (Record[k] + 1);
    if (s >= RecordSize)
        return std::nullopt;
    QString line = QStringLiteral("%1\t%2\t").arg(s).arg(Record[s]);
    for (int p = s + 1; p < RecordSize; ++p) {
        line += Hex2(Record[p]);
        if (p == s + GapAfter)
            line += QStringLiteral("   ");
    }
    return line;
}

int LineCount(const QString& Text)
{
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    // Empty text and numbers too large for an int also end here.
    if (!ok)
        return 10;
    return std::max(0, n);
}

QStringList ScannerLines(const std::uint8_t* Bytes, std::uint32_t Length)
{
    QStringList lines;
    const std::uint32_t shown = std::min(Length, ScannerDumpBytes);
    for (std::uint32_t at = 0; at < shown; at += RecordSize) {
        QString line;
        line.reserve(RecordSize * 3);
        // The last row is shorter when the length is no multiple of 128.
        for (std::uint32_t i = at; i < std::min(shown, at + RecordSize); ++i)
            line += Hex2(Bytes[i]);
        lines << line;
    }
    return lines;
}

} // namespace TServiceDumps
