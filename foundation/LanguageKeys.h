#pragma once
#include <QString>
#include <cstdint>

// How the language module turns numbers into section and key names. The
// getters, the form translation and the check of the shipped language files
// all build their keys here, so they can never disagree.
namespace LanguageKeys {

struct TTextKey {
    QString Section;
    QString Key;
    bool operator==(const TTextKey&) const = default;
};

// The texts the program asks for by number, one kind per getter.
enum class TTextKind {
    WorkState,          // section 1
    IgnitionState,      // section 2
    ConnectionState,    // section 3
    WindowTitle,        // section 4
    MenuText,           // section 5
    TagCaption,         // section 6, "%04u00"
    TagHint,            // section 6, "%04u01"
    UnitText,           // section 7
    LiveParamName,      // section 8, "%03u00"
    LiveParamShortName, // section 8, "%03u01"
    ExtraText,          // section 10, "%03u"
    MessageText,        // section 11, "%03u"
    HistoryEvent,       // section 12
    ErrorGroup,         // section 13
    ErrorText,          // section 14
    SwitchWait,         // section 15
    CalibrationMessage, // section 18
    ChartAxis,          // section 19
    LogEvent,           // section 20
};

TTextKey Of(TTextKind Kind, int64_t Number);
// Option texts of a setting: "%03u%u_0" with the setting and the option + 10.
TTextKey SettingOption(uint32_t Setting, uint32_t Option);

// The number in decimal, left-padded with zeros to at least Width digits.
QString Padded(uint64_t Number, int Width);

// The keys a component's Tag names. Hint keys are empty where the section
// has none, so that a look-up of them finds nothing.
struct TTagKeys {
    QString Section;
    QString Caption;
    QString Hint1;
    QString Hint2;
};

// Tag > 0: section 6, key Tag × 100 in six digits, hints + 1 and + 2.
// Tag < 0, n = -Tag: digits n / 10^8, section (n mod 10^8) / 10^5 and key
// n mod 10^5; hints only in sections 6, 8 and 9. Tag 0 gives empty keys.
TTagKeys DecodeTag(int32_t Tag);
// The negative Tag that names key Key of section Section, the key written
// with at least Digits digits (sections 10 and 11 use three).
constexpr int32_t PackTag(int Section, int Key, int Digits)
{
    return -(Digits * 100000000 + Section * 100000 + Key);
}

} // namespace LanguageKeys
