#pragma once
// The layout of the settings and recording archives (.Set, .Scope): member
// names, the 100-byte "header", and how the member "set" is cut into its
// sections by a row of the model's section-size table.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace ArchiveFormat {

// Kinds of archive file: a settings file, a recording file, and (reading
// only) a file whose extension names neither.
constexpr std::int32_t SettingsKind = 0;
constexpr std::int32_t RecordingKind = 1;
constexpr std::int32_t OtherKind = -1;

constexpr std::int32_t WrittenVersion = 6;
constexpr std::int32_t NewestVersion = 6;

inline const QString HeaderMember = QStringLiteral("header");
inline const QString SetMember = QStringLiteral("set");
inline const QString ScopeMember = QStringLiteral("scope");
inline const QString OldScopeMember = QStringLiteral("trs.trs");
inline const QString ObdScannerMember = QStringLiteral("morvobdscanner");
inline const QString LogMember = QStringLiteral("rsp");
inline const QString OldLogMember = QStringLiteral("rsp.rsp");
inline const QString ObdInfoMember = QStringLiteral("morvobdscannerInfo");

constexpr qsizetype HeaderSize = 100;
constexpr qsizetype RecordingCapacity = 10 * 1024 * 1024;
constexpr qsizetype ObdScannerSize = 1800 * 128;
constexpr qsizetype ObdIdentitySize = 64;
constexpr qsizetype ObdSettingsSize = 256;
constexpr qsizetype RefuelLogSize = 512;

// One row of the section-size table: entry 0 the layout version, entries 1
// to 21 section sizes in bytes; the whole table has a row per version 0..9.
using TSectionSizes = std::array<std::int32_t, 22>;
using TSectionSizeTable = std::array<TSectionSizes, 10>;

// Sections of "set", numbered 1 to 18 in their order in the member.
constexpr int SectionCount = 18;
enum TSection : int {
    secIdentification = 1,
    secLimits,
    secSettings,
    secPetrolMap,
    secGasMap,
    secErrorReply,
    secVehicleInfo,
    secHistory,
    secRpmCorrection1,
    secMultiplier,
    secPressureA,
    secPressureB,
    secObdPetrolMap,
    secObdGasMap,
    secObdPetrolMap2,
    secObdGasMap2,
    secRpmCorrection2,
    secRefuelLog
};
// Section n's buffer at index n; index 0 is unused.
using TSections = std::array<QByteArray, SectionCount + 1>;

// The table entry that sizes section n.
int SizeEntry(int Section);
// The 100-byte "header" of a file of the given layout.
QByteArray Header(std::int32_t Version);

// "set" of the written layout: the sections in order, each cut or padded
// with zeros to its size in the row.
QByteArray JoinSections(const TSections& Sections, const TSectionSizes& Row);

// Cuts "set" of layout Version (0..6) into its sections. Every section
// buffer comes out zero-filled and at least as large as the section in any
// layout; the row sizes the sections of layouts 1 to 6 (layout 0 has its own
// fixed order). False when "set" ends before a section that must be there;
// the six optional sections of layout 2 are taken only when whole.
bool SplitSections(const QByteArray& Set, std::int32_t Version, const TSectionSizes& Row, TSections& Sections);

// The refuelling-log section, read as layout 6 holds it: rewritten in place
// into byte form when it came in 32-bit form.
struct TRefuelLogForm {
    std::int32_t State; // 1 all zero, -1 all 0xFF (or all 255 in 32-bit form), 0 data
    bool WideForm;      // the section was in 32-bit form (an all-zero one counts)
};
TRefuelLogForm NormaliseRefuelLog(std::uint8_t* Log512);

} // namespace ArchiveFormat
