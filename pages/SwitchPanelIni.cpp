/*
 * Writes the look of a settings block as name=value lines and reads such a file back into a block.
 * Saving and loading share the device text and the colour conversions, so a change to either must
 * suit both directions. Loading accepts the lines in any order and writes into the block as it
 * goes; only the final test on device, version and number of complete colour lines decides the
 * result.
 */
#include "pages/SwitchPanelIni.h"

#include "platform/system/WholeWrite.h"
#include "platform/vcl/StringToColor.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int ButtonFrom = 60, SensorByte = 66, LoudnessByte = 67;
// Loading compares this text exactly, so changing it makes files saved earlier count as damaged.
const QString Device = QStringLiteral("RevOzoruz (4)");

std::uint32_t ColourAt(const TUstawieniaCentralki& Block, int Offset)
{
    return Block[Offset] | Block[Offset + 1] << 8 | Block[Offset + 2] << 16;
}

// Count colours from byte From on, three bytes apart, with single blanks between them, as
// ReadColours expects.
QString ColourLine(const TUstawieniaCentralki& Block, int From, int Count)
{
    QString line;
    for (int i = 0; i < Count; ++i)
        line += ColorToIniText(ColourAt(Block, From + 3 * i)) + u' ';
    return line.trimmed();
}

// Colours into Block from Offset on, three bytes each, until Count were read
// or a token is no colour: whether all Count were read. Tokens are cut at
// single blanks, so two blanks in a row end the line there.
bool ReadColours(const QString& Value, TUstawieniaCentralki& Block, int Offset, int Count)
{
    qsizetype from = 0;
    for (int i = 0; i < Count; ++i) {
        const qsizetype blank = Value.indexOf(u' ', from);
        const QString token = blank < 0 ? Value.mid(from) : Value.mid(from, blank - from);
        const std::uint32_t colour = IniTextToColor(token.trimmed());
        if (colour == NoIniColour)
            return false;
        // Stored at once: colours before a bad token stay in the block even though the line then
        // counts as incomplete.
        Block[Offset + 3 * i] = static_cast<std::uint8_t>(colour);
        Block[Offset + 3 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
        Block[Offset + 3 * i + 2] = static_cast<std::uint8_t>(colour >> 16);
        // After the last token the position is the end of the text, so a line with too few colours
        // yields an empty token next and fails.
        from = blank < 0 ? Value.size() : blank + 1;
    }
    return true;
}

bool AllHex(const QString& Text)
{
    for (QChar c : Text)
        if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

QString ColorToIniText(std::uint32_t Colour)
{
    return QString::asprintf("%02x%02x%02x", Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF);
}

std::uint32_t IniTextToColor(const QString& Text)
{
    if (Text.isEmpty())
        return NoIniColour;
    QString text = Text;
    // The "#" is dropped only at a length that leaves three or six characters; any other text goes
    // on to the name lookup with it.
    if ((text.size() == 4 || text.size() == 7) && text.startsWith(u'#'))
        text.remove(0, 1);
    // Digits are tried before names and numbers, so "255" is read as the three channels 22, 55 and
    // 55 in hexadecimal, not as the number 255.
    if ((text.size() == 3 || text.size() == 6) && AllHex(text)) {
        const int width = text.size() / 3;
        std::uint32_t colour = 0;
        for (int i = 0; i < 3; ++i) {
            std::uint32_t channel = text.mid(i * width, width).toUInt(nullptr, 16);
            // Times 17 doubles a hexadecimal digit: 8 becomes 0x88 and f becomes 0xff. The first
            // channel lands in the lowest byte, so "f80" gives 0x0088FF.
            if (width == 1)
                channel *= 17;
            colour |= channel << (8 * i);
        }
        return colour;
    }
    const std::optional<TColor> named = StringToColor(text);
    return named ? static_cast<std::uint32_t>(*named) : NoIniColour;
}

std::optional<QString> SaveSwitchPanelIni(const QString& FileName, const TUstawieniaCentralki& Block)
{
    QStringList lines{ QStringLiteral("Device=") + Device, QStringLiteral("Version=1") };
    // Level0 is the reserve at offset 0 and Level4 the topmost level at offset 48.
    for (int level = 0; level < 5; ++level)
        lines << QStringLiteral("Level%1=%2").arg(level).arg(ColourLine(Block, level * 12, 4));
    lines << QStringLiteral("Button=") + ColourLine(Block, ButtonFrom, 2);
    lines << QStringLiteral("Sensor=%1").arg(Block[SensorByte]);
    // Only the low three bits of this byte are the loudness; loading puts them back without
    // touching the upper five.
    lines << QStringLiteral("Loudness=%1").arg(Block[LoudnessByte] & 7);
    return WholeWrite::Save(FileName, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

TSwitchPanelIniResult LoadSwitchPanelIni(const QString& FileName, TUstawieniaCentralki& Block)
{
    if (!QFileInfo(FileName).isFile())
        return TSwitchPanelIniResult::Missing;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return TSwitchPanelIniResult::Damaged;
    const QString text = QString::fromLatin1(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return TSwitchPanelIniResult::Damaged;
    bool device = false;
    int version = -1;
    int complete = 0;
    for (QString line : text.split(u'\n')) {
        // The files are written with CR LF but split at LF; a CR left behind would make the exact
        // device comparison fail.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf(u'=');
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        if (name.isEmpty())
            continue;
        bool number = false;
        const int n = value.trimmed().toInt(&number);
        if (name == QLatin1String("Device")) {
            device = value == Device;
        } else if (name == QLatin1String("Version")) {
            if (number)
                version = n;
        } else if (name == QLatin1String("Sensor")) {
            // A brightness or loudness that is absent, no number or out of range leaves its byte
            // alone and does not make the file damaged.
            if (number && n >= 0 && n <= 255)
                Block[SensorByte] = static_cast<std::uint8_t>(n);
        } else if (name == QLatin1String("Loudness")) {
            if (number && n >= 0 && n <= 7)
                Block[LoudnessByte] = static_cast<std::uint8_t>((Block[LoudnessByte] & ~7) | n);
        } else if (name == QLatin1String("Button")) {
            complete += ReadColours(value, Block, ButtonFrom, 2) ? 1 : 0;
        } else if (name.size() > 5 && name.startsWith(QLatin1String("Level"))) {
            // The rest of the name must be a number from 0 to 4; it selects the offset, so
            // anything else is ignored before it can reach the block.
            bool isIndex = false;
            const int level = name.mid(5).toInt(&isIndex);
            if (isIndex && level >= 0 && level <= 4)
                complete += ReadColours(value, Block, level * 12, 4) ? 1 : 0;
        }
    }
    // Five level lines and the button line make six complete ones; with one of them missing or cut
    // short the count stays at 5.
    return device && version == 1 && complete > 5 ? TSwitchPanelIniResult::Loaded : TSwitchPanelIniResult::Damaged;
}
