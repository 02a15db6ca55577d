/*
 * Checks how component tags and typed text numbers become section and key strings. Both tests are
 * tables of an input and the exact strings wanted, so leading zeros and endings count. DecodeTag
 * gives a section, a caption and hints for one tag, while Of and SettingOption build a single key.
 */
#include "foundation/LanguageKeys.h"

#include <gtest/gtest.h>
#include <limits>

using namespace LanguageKeys;

TEST(LanguageKeysDecodeTag, PositiveNegativeAndExtremeTags)
{
    // A negative tag packs digit count, section and number as decimal digits: -500901200 splits
    // into 5, 009 and 01200, giving section 9 and "01200" padded to five digits. The minimum
    // splits into 21, 474 and 83648, hence 21 digits, and its magnitude does not fit in int32_t.
    struct Case {
        int32_t tag;
        TTagKeys keys;
        // clang-format off
    } cases[] = {
        {123, {"6", "012300", "012301", "012302"}},
        {1, {"6", "000100", "000101", "000102"}},
        {-500901200, {"9", "01200", "01201", "01202"}}, // setting editor of setting 12
        {-100700005, {"7", "5", "", ""}},               // no hints outside sections 6, 8, 9
        {-700800300, {"8", "0000300", "0000301", "0000302"}},
        {-600199, {"6", "199", "200", "201"}},          // no digit count: no padding
        {0, {"", "", "", ""}},
        {std::numeric_limits<int32_t>::max(), {"6", "214748364700", "214748364701", "214748364702"}},
        {std::numeric_limits<int32_t>::min(), {"474", "000000000000000083648", "", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        TTagKeys keys = DecodeTag(c.tag);
        EXPECT_EQ(keys.Section, c.keys.Section) << c.tag;
        EXPECT_EQ(keys.Caption, c.keys.Caption) << c.tag;
        EXPECT_EQ(keys.Hint1, c.keys.Hint1) << c.tag;
        EXPECT_EQ(keys.Hint2, c.keys.Hint2) << c.tag;
    }
}

TEST(LanguageKeysOf, EachKindWritesItsKeyForm)
{
    struct Case {
        TTextKind kind;
        int64_t number;
        TTextKey key;
        // clang-format off
    } cases[] = {
        {TTextKind::WorkState, 8, {"1", "8"}},
        {TTextKind::MenuText, 3, {"5", "3"}},
        {TTextKind::TagCaption, 123, {"6", "012300"}},
        {TTextKind::TagHint, 123, {"6", "012301"}},
        {TTextKind::UnitText, 27, {"7", "27"}},
        {TTextKind::LiveParamName, 12, {"8", "01200"}},
        {TTextKind::LiveParamShortName, 12, {"8", "01201"}},
        {TTextKind::ExtraText, 14, {"10", "014"}},
        {TTextKind::MessageText, 1234, {"11", "1234"}},
        {TTextKind::HistoryEvent, -3, {"12", "-3"}},
        {TTextKind::ErrorText, -40, {"14", "-40"}},
        {TTextKind::LogEvent, 256, {"20", "256"}},
        // "%u" of a negative number, as a C format writes it.
        {TTextKind::ExtraText, -1, {"10", "4294967295"}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Of(c.kind, c.number), c.key) << int(c.kind) << " " << c.number;
    // The key joins the setting in three digits, the option raised by ten and "_0": setting 12
    // with option 3 gives 012, 13 and _0.
    EXPECT_EQ(SettingOption(0, 0), (TTextKey{ "9", "00010_0" }));
    EXPECT_EQ(SettingOption(12, 3), (TTextKey{ "9", "01213_0" }));
}
