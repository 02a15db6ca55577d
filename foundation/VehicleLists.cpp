/*
 * Reads "id;name" lists from a CSV member of a zip archive. LoadCsvList extracts the member,
 * DecodeMember turns its bytes into text and ReadLines appends the matching items. Brands and
 * Models run this on embedded resources and ignore the result, so a resource that can't be loaded
 * gives them an empty list.
 */
#include "foundation/VehicleLists.h"

#include "foundation/CodePage1250.h"
#include "platform/rcdata/RcData.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipFile.h"

#include <QStringDecoder>

namespace VehicleLists {

namespace {

QString DecodeMember(const QByteArray& Bytes)
{
    static const QByteArray Mark("\xEF\xBB\xBF");
    if (Bytes.startsWith(Mark))
        return QStringDecoder(QStringDecoder::Utf8).decode(QByteArrayView(Bytes).sliced(Mark.size()));
    return CodePage1250::Decode(Bytes);
}

bool IsPadding(QChar Character)
{
    return Character.isSpace() || Character.unicode() < 0x20;
}

QString Trimmed(const QString& Line)
{
    qsizetype from = 0, to = Line.size();
    while (from < to && IsPadding(Line[from]))
        ++from;
    while (to > from && IsPadding(Line[to - 1]))
        --to;
    return Line.sliced(from, to - from);
}

// Adds the lines' names until a line breaks the format.
void ReadLines(const QString& Text, int Filter, std::vector<TItem>& Items)
{
    for (const QString& raw : Text.split(u'\n')) {
        // Splitting at LF leaves the CR of a CR LF ending on the line; trimming takes it off.
        const QString line = Trimmed(raw);
        if (line.isEmpty())
            continue;
        // The first semicolon alone splits the line: "12;A;B" gives id 12 and the name "A;B".
        const qsizetype split = line.indexOf(u';');
        if (split < 0)
            return;
        bool number = false;
        const int id = line.first(split).trimmed().toInt(&number);
        if (!number)
            return;
        if (Filter == AnyId || Filter == id)
            Items.push_back({ line.sliced(split + 1), id });
    }
}

} // namespace

bool LoadCsvList(const QByteArray* Archive, const QString& Member, int Filter, std::vector<TItem>* Items)
{
    if (!Items)
        return false;
    // Cleared before the archive is checked, so a missing archive leaves an empty list and not the
    // caller's old items.
    Items->clear();
    if (!Archive)
        return false;
    try {
        const TZipFile zip(*Archive);
        const qint64 index = zip.IndexOf(Member);
        if (index >= 0)
            ReadLines(DecodeMember(zip.Extract(index)), Filter, *Items);
    } catch (const EZipError&) {
        // A damaged archive keeps what was read.
    }
    return true;
}

bool LoadCsvListFromResource(int Id, const QString& Member, int Filter, std::vector<TItem>* Items)
{
    // Must outlive the call below, which gets a pointer to the bytes held in it.
    const std::optional<QByteArray> archive = RcData::Load(Id);
    return LoadCsvList(archive ? &*archive : nullptr, Member, Filter, Items);
}

std::vector<TItem> Brands()
{
    std::vector<TItem> items;
    LoadCsvListFromResource(BrandsId, QStringLiteral("Vehicle_Brands.csv"), AnyId, &items);
    return items;
}

// A MakeId of -1 equals AnyId and so returns the models of every make.
std::vector<TItem> Models(int MakeId)
{
    std::vector<TItem> items;
    LoadCsvListFromResource(ModelsId, QStringLiteral("Vehicle_Models.csv"), MakeId, &items);
    return items;
}

} // namespace VehicleLists
