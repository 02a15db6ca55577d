/*
 * Fills a table of trouble code names from a zipped list and answers lookups from it. Load picks
 * the archive and member for the language, LoadArchive unpacks and decodes the member, and
 * AddLines splits it into codes and names. Name consults the table first and turns to the language
 * file only for valid codes.
 */
#include "foundation/TDtcNames.h"

#include "foundation/TModulJezyka.h"
#include "foundation/TroubleCode.h"
#include "platform/rcdata/RcData.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipFile.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in bytes 0x80 to 0x9F.
// clang-format off
constexpr std::array<char16_t, 32> Cp1252Controls = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
// clang-format on

QString DecodeMember(const QByteArray& Bytes)
{
    static const QByteArray Mark("\xEF\xBB\xBF");
    // The mark itself is cut off, otherwise it would become part of the first code.
    if (Bytes.startsWith(Mark))
        return QStringDecoder(QStringDecoder::Utf8).decode(QByteArrayView(Bytes).sliced(Mark.size()));
    QString text;
    text.reserve(Bytes.size());
    for (const char byte : Bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Byte 0x80 becomes U+20AC through the table, while 0xE9 keeps its value as U+00E9.
        text.append(QChar(value >= 0x80 && value < 0xA0 ? Cp1252Controls[value - 0x80] : char16_t(value)));
    }
    return text;
}

} // namespace

void TDtcNames::Load(int Language)
{
    FNames.clear();
    const bool polish = Language == LanguagePolish;
    const std::optional<QByteArray> archive = RcData::Load(polish ? PolishId : EnglishId);
    LoadArchive(archive ? &*archive : nullptr, polish ? QStringLiteral("Dtc_pl.csv") : QStringLiteral("Dtc_eng.csv"));
}

void TDtcNames::LoadArchive(const QByteArray* Archive, const QString& Member)
{
    if (Archive == nullptr)
        return;
    try {
        const TZipFile zip(*Archive);
        const qint64 index = zip.IndexOf(Member);
        // Extraction finishes before any line is added, so an archive that fails here leaves the
        // names as they were.
        if (index >= 0)
            AddLines(DecodeMember(zip.Extract(index)));
    } catch (const EZipError&) {
        // Names then come from the language file only.
    }
}

void TDtcNames::AddLines(const QString& Text)
{
    for (const QStringView line : QStringView(Text).split(u'\n')) {
        // The name runs to the end of the line and may hold ";" itself.
        const qsizetype split = line.indexOf(u';');
        if (split < 0)
            continue;
        // Trimming also removes the carriage return of a CRLF line end from the name. "P0100;A;B"
        // gives the code P0100 and the name "A;B"; a code listed twice keeps its later name.
        const QString code = line.first(split).trimmed().toString();
        if (!code.isEmpty())
            FNames.insert(code, line.sliced(split + 1).trimmed().toString());
    }
}

QString TDtcNames::Name(const QString& Code, const TModulJezyka& Texts) const
{
    const QString name = FNames.value(Code);
    // A code listed with an empty name is treated like an unlisted one.
    if (!name.isEmpty() || !TroubleCode::StrToWord(Code))
        return name;
    return Texts.GetText(QStringLiteral("8"), QStringLiteral("DTC_") + Code);
}
