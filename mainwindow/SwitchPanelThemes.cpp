/*
 * Expands a table of colour texts into theme records. Each call parses the table again and returns
 * a new vector, so a caller may alter its records without touching the built-in ones.
 */
#include "mainwindow/SwitchPanelThemes.h"

#include <QStringList>

namespace {

// Name, then the 22 colours as red-green-blue hexadecimal: the levels 0 (the
// reserve) to 4 with LEDs 1 to 4 each, then the petrol and gas buttons.
constexpr const char* Table[][2] = {
    { "Classic",
        "FF0000 000000 000000 000000 00FF00 000000 000000 000000 00FF00 00FF00 000000 000000 00FF00 00FF00 00FF00 "
        "000000 00FF00 00FF00 00FF00 00FF00 00FF00 0000FF" },
    { "Cool",
        "FF0000 000000 000000 000000 5CFFFF 000000 000000 000000 0000BF 5CFFFF 000000 000000 000080 2271BF 5CFFFF "
        "000000 000040 103680 2E8FBF 5CFFFF 402B00 5AFFFF" },
    { "Purple-Blue",
        "FF0000 000000 000000 000000 8000FF 000000 000000 000000 0000FF 8000FF 000000 000000 0000FF 4000FF 8000FF "
        "000000 0000FF 2B00FF 5500FF 8000FF 4D2700 0080FF" },
    { "Green-Warm",
        "FF0000 000000 000000 000000 D1FF1A 000000 000000 000000 008000 D1FF1A 000000 000000 008000 008000 D1FF1A "
        "000000 008000 008000 008000 D1FF1A 4D2700 00FF80" },
    { "Centered",
        "000000 FF0000 FF0000 000000 000000 FF870E FF870E 000000 020400 93FF00 93FF00 020400 071A00 40FF00 40FF00 "
        "071A00 00FF00 00FF00 00FF00 00FF00 4D2700 00FFFF" },
    { "Hot-Centered",
        "FF0000 000000 000000 FF0000 000000 591600 591600 000000 000000 FFFF00 FFFF00 000000 591600 FFFF00 FFFF00 "
        "591600 FFFF00 FFFF00 FFFF00 FFFF00 4D2700 FF0000" },
    { "Blue-Orange",
        "000000 FFAC00 FFAC00 FFAC00 0099FF 000000 000000 000000 0099FF 0099FF 000000 000000 0099FF 0099FF 0099FF "
        "000000 0099FF 0099FF 0099FF 0099FF 4D2700 0000FF" },
    { "Battery Theme",
        "FF0000 000000 000000 000000 AAFF00 000000 000000 000000 2BFF00 2BFF00 000000 000000 00FF55 00FF55 00FF55 "
        "000000 00FFFF 00FFFF 00FFFF 00FFFF FFFF00 0080FF" },
};

} // namespace

std::vector<TRGBSwitchForm::TThemeRecord> BuiltInSwitchThemes()
{
    std::vector<TRGBSwitchForm::TThemeRecord> themes;
    for (const auto& [name, colours] : Table) {
        TRGBSwitchForm::TThemeRecord theme{ QString::fromLatin1(name), {} };
        // Each table row is two adjacent literals that the compiler joins. The space closing the
        // first one keeps its last colour apart from the next; without it the two would form one
        // entry and shift all later colours.
        const QStringList list = QString::fromLatin1(colours).split(u' ');
        // Colour i fills bytes i * 3 to i * 3 + 2, and the bound stops before a colour that would
        // not fit whole. Level 1, LED 1 is colour 4, at bytes 12 to 14; the gas button is colour
        // 21, at bytes 63 to 65.
        for (int i = 0; i < list.size() && i * 3 + 2 < static_cast<int>(theme.Colours.size()); ++i)
            for (int channel = 0; channel < 3; ++channel)
                theme.Colours[i * 3 + channel]
                    = static_cast<std::uint8_t>(list[i].mid(channel * 2, 2).toUInt(nullptr, 16));
        themes.push_back(theme);
    }
    return themes;
}
