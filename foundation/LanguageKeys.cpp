/*
 * Builds the section and key under which a numbered text is stored. Of looks up the section and
 * key form of a text kind, then formats the number; SettingOption does the same for setting
 * options. DecodeTag goes the other way round, unpacking a component's Tag into keys of the same
 * shape, so the padding widths in both paths must stay in step.
 */
#include "foundation/LanguageKeys.h"

namespace LanguageKeys {

namespace {

enum class TKeyForm { Decimal, ThreeDigits, TagCaption, TagHint, LiveName, LiveShortName };

struct TKindForm {
    const char* Section;
    TKeyForm Form;
};

TKindForm FormOf(TTextKind Kind)
{
    switch (Kind) {
    case TTextKind::WorkState:
        return { "1", TKeyForm::Decimal };
    case TTextKind::IgnitionState:
        return { "2", TKeyForm::Decimal };
    case TTextKind::ConnectionState:
        return { "3", TKeyForm::Decimal };
    case TTextKind::WindowTitle:
        return { "4", TKeyForm::Decimal };
    case TTextKind::MenuText:
        return { "5", TKeyForm::Decimal };
    case TTextKind::TagCaption:
        return { "6", TKeyForm::TagCaption };
    case TTextKind::TagHint:
        return { "6", TKeyForm::TagHint };
    case TTextKind::UnitText:
        return { "7", TKeyForm::Decimal };
    case TTextKind::LiveParamName:
        return { "8", TKeyForm::LiveName };
    case TTextKind::LiveParamShortName:
        return { "8", TKeyForm::LiveShortName };
    case TTextKind::ExtraText:
        return { "10", TKeyForm::ThreeDigits };
    case TTextKind::MessageText:
        return { "11", TKeyForm::ThreeDigits };
    case TTextKind::HistoryEvent:
        return { "12", TKeyForm::Decimal };
    case TTextKind::ErrorGroup:
        return { "13", TKeyForm::Decimal };
    case TTextKind::ErrorText:
        return { "14", TKeyForm::Decimal };
    case TTextKind::SwitchWait:
        return { "15", TKeyForm::Decimal };
    case TTextKind::CalibrationMessage:
        return { "18", TKeyForm::Decimal };
    case TTextKind::ChartAxis:
        return { "19", TKeyForm::Decimal };
    case TTextKind::LogEvent:
        return { "20", TKeyForm::Decimal };
    }
    // A value outside the enumeration ends here, with an empty section name.
    return { "", TKeyForm::Decimal };
}

// The "%u" forms take the number as the unsigned 32-bit value a C format would.
QString Unsigned(int64_t Number, int Width)
{
    // The cast wraps negative numbers: -1 becomes 4294967295.
    return Padded(static_cast<uint32_t>(Number), Width);
}

} // namespace

QString Padded(uint64_t Number, int Width)
{
    // Width is a minimum: 7 at width 3 gives "007", but 12345 stays whole.
    return QString::number(Number).rightJustified(Width, u'0');
}

TTextKey Of(TTextKind Kind, int64_t Number)
{
    TKindForm form = FormOf(Kind);
    QString key;
    switch (form.Form) {
    case TKeyForm::Decimal:
        // The Decimal form is signed, so -1 stays "-1", unlike in the padded forms.
        key = QString::number(static_cast<int32_t>(Number));
        break;
    case TKeyForm::ThreeDigits:
        key = Unsigned(Number, 3);
        break;
    case TKeyForm::TagCaption:
        // Number 12 gives "001200", the same caption key that DecodeTag builds for Tag 12.
        key = Unsigned(Number, 4) + QLatin1String("00");
        break;
    case TKeyForm::TagHint:
        key = Unsigned(Number, 4) + QLatin1String("01");
        break;
    case TKeyForm::LiveName:
        key = Unsigned(Number, 3) + QLatin1String("00");
        break;
    case TKeyForm::LiveShortName:
        key = Unsigned(Number, 3) + QLatin1String("01");
        break;
    }
    return { QString::fromLatin1(form.Section), key };
}

TTextKey SettingOption(uint32_t Setting, uint32_t Option)
{
    // Setting 7 with option 3 gives "00713_0". The option is widened first so that adding 10
    // cannot wrap.
    return { QStringLiteral("9"), Padded(Setting, 3) + QString::number(uint64_t(Option) + 10) + QLatin1String("_0") };
}

TTagKeys DecodeTag(int32_t Tag)
{
    TTagKeys keys;
    if (Tag > 0) {
        // Widened before multiplying, as a Tag above 21474836 times 100 would overflow 32 bits.
        uint64_t key = uint64_t(Tag) * 100;
        keys.Section = QStringLiteral("6");
        keys.Caption = Padded(key, 6);
        keys.Hint1 = Padded(key + 1, 6);
        keys.Hint2 = Padded(key + 2, 6);
    } else if (Tag < 0) {
        // Negated in 64 bits because the lowest 32-bit value has no positive counterpart.
        uint64_t n = uint64_t(-int64_t(Tag));
        // Tag -301000012 splits into 3 digits, section 10 and key 12: the caption key is "012" and
        // there are no hints.
        int digits = static_cast<int>(n / 100000000);
        uint64_t section = (n % 100000000) / 100000;
        uint64_t key = n % 100000;
        keys.Section = QString::number(section);
        keys.Caption = Padded(key, digits);
        if (section == 6 || section == 8 || section == 9) {
            keys.Hint1 = Padded(key + 1, digits);
            keys.Hint2 = Padded(key + 2, digits);
        }
    }
    return keys;
}

} // namespace LanguageKeys
