#include "tests/foundation/ComputedTextKeys.h"

namespace ComputedTextKeys {

namespace {

using LanguageKeys::Of;
using LanguageKeys::TTextKind;

void AddRange(std::vector<LanguageKeys::TTextKey>& Keys, TTextKind Kind, int First, int Last)
{
    for (int n = First; n <= Last; ++n)
        Keys.push_back(Of(Kind, n));
}

} // namespace

std::vector<LanguageKeys::TTextKey> All()
{
    std::vector<LanguageKeys::TTextKey> keys;
    // File header: language id, file version, language name.
    for (const char* key : { "0", "1", "2" })
        keys.push_back({ "0", key });
    // Work states shown for the controller's states, with and without secondary injection.
    for (int state : { 1, 2, 3, 4, 6, 8 })
        keys.push_back(Of(TTextKind::WorkState, state));
    // Ignition off and on.
    AddRange(keys, TTextKind::IgnitionState, 1, 2);
    // Link results 1 to 6.
    AddRange(keys, TTextKind::ConnectionState, 1, 6);
    // The controller model's unit-text table, entries 1 to 27.
    AddRange(keys, TTextKind::UnitText, 1, 27);
    // Live values 1 to 34: name, short name and hint.
    for (int value = 1; value <= 34; ++value) {
        keys.push_back(Of(TTextKind::LiveParamName, value));
        keys.push_back(Of(TTextKind::LiveParamShortName, value));
        keys.push_back({ "8", LanguageKeys::Padded(value * 100 + 2, 5) });
    }
    // Hint of a live-value bar's name panel.
    keys.push_back(Of(TTextKind::ExtraText, 79));
    // The main window's status panels, message line and connect menu item.
    for (int text : { 7, 8, 9, 13, 20, 21, 34, 39, 40, 41, 67, 86, 105 })
        keys.push_back(Of(TTextKind::ExtraText, text));
    // The main window's warnings and messages of the controller's events.
    for (int text : { 8, 27, 34, 38, 46, 73, 82, 83 })
        keys.push_back(Of(TTextKind::MessageText, text));
    // Switch-over wait reasons of the live data and the calibration.
    AddRange(keys, TTextKind::SwitchWait, 1, 19);
    for (int reason : { 54, 59 })
        keys.push_back(Of(TTextKind::SwitchWait, reason));
    // The message history's title.
    keys.push_back(Of(TTextKind::WindowTitle, 15));
    // The main window's menu items and pages by their Tags.
    AddRange(keys, TTextKind::MenuText, 1, 23);
    AddRange(keys, TTextKind::TagCaption, 900, 917);
    return keys;
}

} // namespace ComputedTextKeys
