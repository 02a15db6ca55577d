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
    // The wizard's Back button, its pages' titles, headers and captions, the
    // vehicle fields and the service reminder's captions.
    AddRange(keys, TTextKind::TagCaption, 918, 918);
    for (int page = 401; page <= 409; ++page) {
        keys.push_back(Of(TTextKind::TagCaption, page));
        keys.push_back({ "6", LanguageKeys::Padded(page * 100 + 3, 6) });
    }
    AddRange(keys, TTextKind::TagCaption, 410, 415);
    AddRange(keys, TTextKind::TagCaption, 43, 52);
    for (int tag : { 30, 36, 38, 39, 57, 228, 270, 323, 399, 400 })
        keys.push_back(Of(TTextKind::TagCaption, tag));
    // The final page's note, the unstorable-text warning and the list texts
    // the re-translation sets.
    for (int text : { 108, 900, 901 })
        keys.push_back(Of(TTextKind::MessageText, text));
    for (int text : { 3, 4, 5, 6, 16, 17, 18, 19, 52, 53, 54 })
        keys.push_back(Of(TTextKind::ExtraText, text));
    // The change history's kinds, the controller's errors and their groups.
    for (int kind : { -2, -1, 1, 2, 3, 4, 5, 6, 7 })
        keys.push_back(Of(TTextKind::HistoryEvent, kind));
    AddRange(keys, TTextKind::ErrorGroup, 0, 4);
    AddRange(keys, TTextKind::ErrorText, -1, 26);
    // The operating-state log's events and the reasons of a switch to petrol.
    for (int event : { 1, 2, 3, 5, 6, 7, 10, 11, 12, 13, 1000, 1001 })
        keys.push_back(Of(TTextKind::LogEvent, event));
    AddRange(keys, TTextKind::LogEvent, 253, 265);
    // The list grids' headings, the freeze frames' names and the CSV header.
    for (int text : { 11, 13, 14, 15, 25, 60, 61, 62, 80, 88, 90 })
        keys.push_back(Of(TTextKind::ExtraText, text));
    for (int text : { 5, 24, 25, 31, 32, 35, 36 })
        keys.push_back(Of(TTextKind::MessageText, text));
    for (int title : { 5, 13, 17, 24, 30, 34, 36 })
        keys.push_back(Of(TTextKind::WindowTitle, title));
    for (int tag : { 55, 71, 72, 73, 95, 98, 99, 179, 245, 258, 260, 261, 262, 263, 264, 265, 266, 267, 268, 480, 481,
             482, 483, 484, 485, 486, 487, 488, 489 })
        keys.push_back(Of(TTextKind::TagCaption, tag));
    // The oscilloscope toolbar's hints.
    for (int tag : { 183, 184, 185, 186, 188, 189, 190, 191, 192, 193, 205, 206, 210, 211, 231, 267 })
        keys.push_back(Of(TTextKind::TagHint, tag));
    AddRange(keys, TTextKind::MenuText, 27, 28);
    return keys;
}

} // namespace ComputedTextKeys
