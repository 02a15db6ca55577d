#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

class TModulJezyka;

// What the firmware lists show of an image header or of the connected
// controller's firmware descriptor (configuration bits, device identifier,
// version number, build time: the layout of header offsets 16..27).
namespace FirmwareTexts {

constexpr int DescriptorOffset = 16;
constexpr int DeviceIdOffset = 17;
constexpr int VersionOffset = 21;
constexpr int BuildTimeOffset = 22;
// Version numbers from here on mark images for special use.
constexpr std::uint8_t SpecialVersion = 200;

// Year (from 2000), month, day, hour, minute, second; compared field by
// field, whether or not they make a calendar date.
using TBuildTime = std::array<std::uint8_t, 6>;
TBuildTime BuildTimeAt(const std::uint8_t* Fields, int Count);
// The build time as a date and time; invalid when it is no calendar time.
QDateTime ToDateTime(const TBuildTime& Time);
// The short date-time or date text of a build time in the locale's form;
// empty for none.
QString DateTimeText(const TBuildTime& Time, bool WithTime, const QLocale& Locale);

std::uint32_t DeviceId(const std::uint8_t* Bytes);
QString VariantText(std::uint8_t Configuration, std::uint8_t Channels);
QString VariantLabel(std::uint8_t Configuration, std::uint8_t Channels);
// The version text of a controller image header.
QString VersionText(const std::uint8_t* Header, const TModulJezyka& Language);

} // namespace FirmwareTexts
