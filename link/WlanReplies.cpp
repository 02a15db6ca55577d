/*
 * Turns the comma-separated replies of a WLAN module into configuration values and network
 * entries. Both readers first split the reply from the same offset, then give each field its
 * meaning by its position alone. Number fields go through one strict parser, which falls back to
 * the caller's default instead of reporting an error.
 */
#include "link/WlanReplies.h"

#include <limits>

namespace WlanReplies {

std::vector<QByteArray> Fields(const QByteArray& Reply, int Offset, int MaxFields)
{
    std::vector<QByteArray> fields;
    // An offset equal to the size passes on purpose and yields one empty field below.
    if (Offset < 0 || Offset > Reply.size())
        return fields;
    qsizetype position = Offset;
    while (MaxFields == 0 || static_cast<int>(fields.size()) < MaxFields) {
        const qsizetype comma = Reply.indexOf(',', position);
        // The last field has no comma and runs to the end, so "a," gives "a" and an empty field.
        // With MaxFields 2, "a,b,c" stops after "b" and drops the rest.
        if (comma < 0) {
            fields.push_back(Reply.mid(position));
            break;
        }
        fields.push_back(Reply.mid(position, comma - position));
        position = comma + 1;
    }
    return fields;
}

std::int32_t ToInt(const QByteArray& Field, std::int32_t Default)
{
    QByteArrayView text(Field);
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    int base = 10;
    if (text.startsWith("$")) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith("0x") || text.startsWith("0X")) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return Default;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return Default;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap however long the field is.
        if (value > 0xFFFFFFFFull)
            return Default;
    }
    if (base == 10) {
        // The negative side reaches one further: "-2147483648" is accepted, while "2147483648"
        // gives Default.
        const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
        if (value > limit)
            return Default;
        return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                        : static_cast<std::int32_t>(value);
    }
    // Hexadecimal numbers fill all 32 bits, as the run-time library reads them.
    const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // Negating as unsigned avoids signed overflow: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
}

TConfigRead ReadConfig(const QByteArray& Reply, TMorvConnectConfig& Config)
{
    TConfigRead read;
    const std::vector<QByteArray> fields = Fields(Reply, FieldOffset, ConfigFields);
    read.Fields = static_cast<int>(fields.size());
    // Compares before storing, and a difference once found stays noted, so an equal second text
    // does not reset it.
    auto text = [&read](QByteArray& stored, const QByteArray& field) {
        if (!read.TextChanged && stored != field)
            read.TextChanged = true;
        stored = field;
    };
    // A short reply ends the loop early, but an empty field that is present still overwrites:
    // "a,,b" empties Text2.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const QByteArray& field = fields[k];
        switch (k) {
        case 0:
            text(Config.Text1, field);
            break;
        case 1:
            text(Config.Text2, field);
            break;
        case 2:
            Config.Key.First = field;
            break;
        case 3:
            Config.Key.Second = field;
            break;
        case 4:
            Config.Key.Third = field;
            break;
        case 5:
            Config.Flag1 = ToInt(field, 0) != 0;
            break;
        case 6:
            Config.Flag2 = ToInt(field, 0) != 0;
            break;
        case 7:
            Config.Number = ToInt(field, 0);
            break;
        }
    }
    return read;
}

std::vector<TWLANItem> ReadNetworkList(const QByteArray& Reply)
{
    std::vector<TWLANItem> networks;
    TWLANItem item;
    const std::vector<QByteArray> fields = Fields(Reply, FieldOffset, 0);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // The name waits in item until its value arrives: "A,5,B" lists A with 5 and drops B. An
        // unreadable value still lists the network, with NoValue.
        if (k % 2 == 0) {
            item.Name = fields[k];
        } else {
            item.Value = ToInt(fields[k], TWLANItem::NoValue);
            networks.push_back(item);
        }
    }
    return networks;
}

} // namespace WlanReplies
