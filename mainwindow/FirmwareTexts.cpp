/*
 * Turns raw image header bytes into the texts of the firmware lists. VersionText combines the
 * version number with the variant label and the extra text, while build times pass from
 * BuildTimeAt through ToDateTime to DateTimeText. The functions keep no state and take bare
 * pointers without a length, so the caller must supply a header reaching at least VersionOffset.
 */
#include "mainwindow/FirmwareTexts.h"

#include "controller/TSterownik.h"
#include "foundation/TModulJezyka.h"

#include <QLocale>
#include <algorithm>

namespace FirmwareTexts {

namespace {

// Controllers whose images carry the digital switch panel's name.
constexpr std::uint32_t PanelDevices[] = { 0x01040500, 0x01040300 };

QString ExtraText(const std::uint8_t* Header, const TModulJezyka& Language)
{
    // Tested first, so an image numbered 200 or above reads "Tester" whatever its device.
    if (Header[VersionOffset] >= SpecialVersion)
        return QStringLiteral("Tester");
    const std::uint32_t device = DeviceId(Header + DeviceIdOffset);
    if (TFirmwareCapabilities::IdentityAllowsDigitalPanel(Header + DescriptorOffset)
        && std::find(std::begin(PanelDevices), std::end(PanelDevices), device) != std::end(PanelDevices))
        return Language.GetText(QStringLiteral("9"), QStringLiteral("11213_0")) + QStringLiteral(" + RGB");
    return {};
}

} // namespace

TBuildTime BuildTimeAt(const std::uint8_t* Fields, int Count)
{
    TBuildTime time{};
    // Missing fields stay 0; with fewer than three bytes the day is 0, which ToDateTime turns into
    // an invalid result.
    std::copy_n(Fields, std::min<int>(Count, static_cast<int>(time.size())), time.begin());
    return time;
}

QDateTime ToDateTime(const TBuildTime& Time)
{
    const QDate date(2000 + Time[0], Time[1], Time[2]);
    const QTime clock(Time[3], Time[4], Time[5]);
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock);
}

QString DateTimeText(const TBuildTime& Time, bool WithTime, const QLocale& Locale)
{
    const QDateTime stamp = ToDateTime(Time);
    if (!stamp.isValid())
        return {};
    return WithTime ? Locale.toString(stamp, QLocale::ShortFormat)
                    : Locale.toString(stamp.date(), QLocale::ShortFormat);
}

std::uint32_t DeviceId(const std::uint8_t* Bytes)
{
    // Lowest byte first: 00 05 04 01 gives 0x01040500. The cast keeps a top byte of 0x80 or more
    // out of the sign bit of an int.
    return Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16 | static_cast<std::uint32_t>(Bytes[3]) << 24;
}

QString VariantText(std::uint8_t Configuration, std::uint8_t Channels)
{
    QString text;
    // Eight channels give "8PB-4LPG"; the halving drops a remainder.
    if (Configuration & 4)
        text = QStringLiteral("%1PB-%2LPG").arg(Channels).arg(Channels / 2);
    for (const auto& [bit, name] : { std::pair{ 1, "Master" }, std::pair{ 2, "Slave" } })
        if (Configuration & bit)
            text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(name);
    // The bare number appears only when none of the low three bits is set: 8 gives "8", 9 gives
    // "Master", 0 gives nothing.
    if (text.isEmpty() && (Configuration & ~7))
        text = QString::number(Configuration);
    return text;
}

QString VariantLabel(std::uint8_t Configuration, std::uint8_t Channels)
{
    const QString variant = VariantText(Configuration, Channels);
    if (variant.isEmpty())
        return {};
    // Configuration 5 with 8 channels gives "Multi:[8PB-4LPG, Master]".
    return QStringLiteral("%1[%2]").arg((Configuration & 3) ? QStringLiteral("Multi:") : QString(), variant);
}

QString VersionText(const std::uint8_t* Header, const TModulJezyka& Language)
{
    // The channel count is the third byte of the device identifier: 4 for 0x01040500.
    const QString label = VariantLabel(Header[DescriptorOffset], Header[DeviceIdOffset + 2]);
    const QString extra = ExtraText(Header, Language);
    const QString description
        = label.isEmpty() || extra.isEmpty() ? label + extra : label + QStringLiteral(", ") + extra;
    const QString version = QString::number(Header[VersionOffset]);
    return description.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, description);
}

} // namespace FirmwareTexts
