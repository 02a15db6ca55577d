/*
 * Converts between the flat "set" member of an archive and separate section buffers, and brings a
 * refuel log to its one-byte form. JoinSections and SplitSections walk the sections in number
 * order and find each size through SizeEntry, so both need the same size row for the offsets to
 * agree. Layout 0 bypasses the row and is read in its own fixed order.
 */
#include "controller/archive/ArchiveFormat.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace ArchiveFormat {

namespace {

// Size of each section wherever a layout holds it: the size of the working
// buffer even where the file's layout lacks the section.
// clang-format off
constexpr std::int32_t FullSize[SectionCount + 1] = {
    0, 512, 1024, 256, 1024, 1024, 128, 256, 512, 1024, 512, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 512
};
// clang-format on

// Layout 0 (files before the header existed): seven sections in this order.
struct TOldSection {
    int Section;
    std::int32_t Size;
};
// clang-format off
constexpr TOldSection Layout0[] = {
    { secIdentification, 512 }, { secSettings, 256 }, { secVehicleInfo, 256 }, { secPetrolMap, 1024 },
    { secGasMap, 1024 }, { secRpmCorrection1, 1024 }, { secMultiplier, 512 },
};
// clang-format on

// Sections whose absence a layout-2-or-later file may show by ending early.
bool IsOptional(int Section)
{
    return Section >= secPressureA && Section <= secObdGasMap2;
}

std::uint32_t Word(const std::uint8_t* Bytes, int Index)
{
    return qFromLittleEndian<std::uint32_t>(Bytes + 4 * Index);
}

} // namespace

// The size row is not in section order: past secMultiplier the entries shift by one, and the two
// pressure sections and the refuel log have places of their own.
int SizeEntry(int Section)
{
    if (Section <= secMultiplier)
        return Section;
    if (Section == secPressureA)
        return 13;
    if (Section == secPressureB)
        return 12;
    if (Section == secRefuelLog)
        return 21;
    return Section + 1;
}

QByteArray Header(std::int32_t Version)
{
    QByteArray header(HeaderSize, '\0');
    header[0] = 2;
    header[1] = 36;
    header[2] = 1;
    header[3] = static_cast<char>(Version);
    return header;
}

QByteArray JoinSections(const TSections& Sections, const TSectionSizes& Row)
{
    QByteArray set;
    for (int n = 1; n <= SectionCount; ++n) {
        // A short section is zero-filled and a long one cut, so that the next starts where the row
        // puts it: 300 bytes under an entry of 512 get 212 zeros.
        const std::int32_t size = std::max(Row[SizeEntry(n)], 0);
        QByteArray section = Sections[n].left(size);
        section.append(size - section.size(), '\0');
        set += section;
    }
    return set;
}

bool SplitSections(const QByteArray& Set, std::int32_t Version, const TSectionSizes& Row, TSections& Sections)
{
    for (int n = 1; n <= SectionCount; ++n)
        Sections[n] = QByteArray(FullSize[n], '\0');
    qsizetype offset = 0;
    auto take = [&](int Section, std::int32_t Size) {
        // A failed take moves neither data nor offset, so an optional section missing at the end
        // stays zero-filled.
        if (Size < 0 || Set.size() - offset < Size)
            return false;
        if (Sections[Section].size() < Size)
            Sections[Section].resize(Size);
        std::memcpy(Sections[Section].data(), Set.constData() + offset, static_cast<size_t>(Size));
        offset += Size;
        return true;
    };

    if (Version == 0) {
        for (const TOldSection& section : Layout0)
            if (!take(section.Section, section.Size))
                return false;
        return true;
    }
    if (Version < 0 || Version > NewestVersion)
        return false;
    for (int n = 1; n <= SectionCount; ++n) {
        const std::int32_t size = Row[SizeEntry(n)];
        if (size == 0)
            continue; // not in this layout
        if (!take(n, size) && !IsOptional(n))
            return false;
    }
    return true;
}

TRefuelLogForm NormaliseRefuelLog(std::uint8_t* Log)
{
    constexpr int Words = RefuelLogSize / 4;
    bool allZero = true;
    // The log is wide when every 32-bit word is below 256, that is, one value per word; a single
    // larger word means plain bytes.
    bool wide = true;
    bool all255 = true;
    for (int i = 0; i < Words; ++i) {
        const std::uint32_t value = Word(Log, i);
        if (value >= 256) {
            wide = false;
            allZero = false;
            break;
        }
        allZero = allZero && value == 0;
        all255 = all255 && value == 255;
    }
    TRefuelLogForm form{ 0, wide };
    if (allZero)
        form.State = 1;
    else if (wide)
        form.State = all255 ? -1 : 0;
    else
        form.State = std::all_of(Log, Log + RefuelLogSize, [](std::uint8_t b) { return b == 0xFF; }) ? -1 : 0;
    if (wide) {
        // Packing upwards in place is possible because word i, at byte 4 * i, is read before a
        // write reaches it: 7 0 0 0 9 0 0 0 begins 7 9 afterwards. Byte 0 already holds the value
        // of word 0.
        for (int i = 1; i < Words; ++i)
            Log[i] = static_cast<std::uint8_t>(Word(Log, i));
        std::memset(Log + Words, Log[Words - 1], RefuelLogSize - Words);
    }
    return form;
}

} // namespace ArchiveFormat
