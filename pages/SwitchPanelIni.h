#pragma once
// The RGB switch panel's look as a small text file an installer carries from
// car to car: the 20 LED colours, the two button colours, the brightness
// byte and the loudness of a settings block.
#include "controller/TUstawieniaCentralki.h"

#include <QString>

#include <cstdint>
#include <optional>

enum class TSwitchPanelIniResult {
    Loaded,
    Missing, // no such file
    Damaged, // unreadable, another device or version, or lines missing
};

// Writes the file through a temporary one, so that an older file is
// replaced only by a complete one; the system's reason when it cannot.
std::optional<QString> SaveSwitchPanelIni(const QString& FileName, const TUstawieniaCentralki& Block);
// Reads the file into Block: only the bytes the file names change, also
// when it turns out damaged, so callers read into a copy.
TSwitchPanelIniResult LoadSwitchPanelIni(const QString& FileName, TUstawieniaCentralki& Block);

// A colour as 0x00BBGGRR and as six lower-case hexadecimal digits red,
// green, blue.
QString ColorToIniText(std::uint32_t Colour);
constexpr std::uint32_t NoIniColour = 0x1FFFFFFF;
// Six or three hexadecimal digits (each then doubled), either after "#", or
// a colour name or number; NoIniColour for anything else.
std::uint32_t IniTextToColor(const QString& Text);
