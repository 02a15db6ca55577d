/*
 * Cuts the serial number out of the panel's information block, trims it, and can add the firmware
 * date from the identity block.
 */
#include "mainwindow/TSwitchPanelSerial.h"

namespace {

constexpr std::size_t SerialOffset = 11;
constexpr std::size_t SerialLength = 32;
constexpr std::size_t DateOffset = 5;

bool Blank(QChar Character)
{
    // Zero bytes and other control characters count as blank too, so zero padding is trimmed like
    // spaces.
    return Character.unicode() <= u' ';
}

} // namespace

QString TSwitchPanelSerial::Text(const TInfo& Info)
{
    // The explicit length bounds the read, as the field need not end in a zero.
    const QString serial = QString::fromLatin1(reinterpret_cast<const char*>(Info.data() + SerialOffset), SerialLength);
    qsizetype first = 0;
    qsizetype last = serial.size();
    while (first < last && Blank(serial[first]))
        ++first;
    while (last > first && Blank(serial[last - 1]))
        --last;
    return serial.mid(first, last - first);
}

QString TSwitchPanelSerial::WithDate(const TInfo& Info, const TIdentity& Identity)
{
    return QStringLiteral("%1 (%2-%3-%4)")
        .arg(Text(Info))
        .arg(2000 + Identity[DateOffset])
        .arg(Identity[DateOffset + 1], 2, 10, QLatin1Char('0'))
        .arg(Identity[DateOffset + 2], 2, 10, QLatin1Char('0'));
}
