/*
 * Copies registry values into caller buffers with a type check and builds typed reads with
 * defaults on top. Each typed read goes through QueryTypedValue, which looks the value up in the
 * hive, copies it, ends text in NUL, expands it unless told not to, and records the outcome in
 * LastError. The TryRead methods turn the bytes into an integer, raw double bytes or a string and
 * return false on failure; the Def methods replace that failure by the caller's default.
 * TryReadString relies on LastError and the returned size to decide whether a larger buffer helps,
 * so both have to be set on failure too.
 */
#include "foundation/TOpcjeProgramuRejestr.h"

#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/registry/TRegistryValue.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Registry;

namespace {

bool IsStringType(uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The count/2 characters of string data, the high byte of an odd last one taken as 0.
QString CharactersOf(const uint8_t* bytes, uint32_t count)
{
    // Rounding up gives an odd last byte its own character: 41 00 42 becomes A and B. The text
    // starts as NULs because the loop ORs the bytes in, low byte first.
    QString text((count + 1) / 2, QChar());
    for (uint32_t i = 0; i < count; ++i)
        text[i / 2] = QChar(static_cast<char16_t>(text[i / 2].unicode() | bytes[i] << (i % 2 ? 8 : 0)));
    return text;
}

// Replaces each %NAME% by the value of the environment variable NAME; a name
// that is not set, and a lone %, stay as they are.
QString ExpandVariables(const QString& Text)
{
    QString result;
    qsizetype pos = 0, open, close;
    // With B set to x and A not set, %A%B% gives %Ax: the failed pair leaves %A behind and its
    // second % then opens %B%. An empty name, as in %%, counts as not set.
    while ((open = Text.indexOf(u'%', pos)) >= 0 && (close = Text.indexOf(u'%', open + 1)) >= 0) {
        const QByteArray name = Text.mid(open + 1, close - open - 1).toLocal8Bit();
        const bool set = !name.isEmpty() && qEnvironmentVariableIsSet(name.constData());
        // Not a variable: keep the first % and look again from the second.
        result += Text.mid(pos, open - pos)
            + (set ? qEnvironmentVariable(name.constData()) : Text.mid(open, close - open));
        pos = set ? close + 1 : close;
    }
    return result + Text.mid(pos);
}

// Tells the caller how many bytes a too-small buffer would have needed.
int32_t MoreDataNeeded(uint64_t needed, uint32_t& byteCount)
{
    // Clamped, since a size beyond 32 bits would otherwise wrap to a small one.
    byteCount = static_cast<uint32_t>(std::min<uint64_t>(needed, UINT32_MAX));
    return ERROR_MORE_DATA;
}

} // namespace

TRegKey TOpcjeProgramuRejestr::CurrentHKey() const
{
    const TRegKey key = CurrentKey();
    return key ? key : RootKey();
}

bool TOpcjeProgramuRejestr::TypeAccepted(uint32_t type, uint32_t mask)
{
    if (mask == RRF_RT_ANY)
        return true;
    // Types 0 to 4 use the bit of their own number, so REG_DWORD (4) tests 0x10. REG_MULTI_SZ and
    // REG_QWORD have flags outside that pattern and are tested one by one; a type not handled here
    // passes only with the full RRF_RT_ANY mask.
    if (type <= REG_DWORD)
        return (mask & (1u << type)) != 0;
    if (type == REG_MULTI_SZ)
        return (mask & RRF_RT_REG_MULTI_SZ) != 0;
    if (type == REG_QWORD)
        return (mask & RRF_RT_REG_QWORD) != 0;
    return false;
}

int32_t TOpcjeProgramuRejestr::TerminateString(uint8_t* buffer, uint32_t bufferSize, uint32_t type, uint32_t& byteCount)
{
    const QString chars = CharactersOf(buffer, byteCount);
    const qsizetype n = chars.size();
    const bool endsInNul = n >= 1 && chars[n - 1].isNull();
    // Whole characters are counted, so needed is never below byteCount and the fill length further
    // down cannot wrap. Four bytes holding AB need 6, or 8 as REG_MULTI_SZ; four bytes holding A
    // and a NUL need 4, or 6 as REG_MULTI_SZ.
    uint64_t needed = static_cast<uint64_t>(n) * 2 + (endsInNul ? 0 : 2);
    if (type == REG_MULTI_SZ && byteCount > 2 && !(endsInNul && n >= 2 && chars[n - 2].isNull()))
        needed += 2;
    if (needed > bufferSize)
        return MoreDataNeeded(needed, byteCount);
    std::memset(buffer + byteCount, 0, needed - byteCount);
    byteCount = static_cast<uint32_t>(needed);
    return ERROR_SUCCESS;
}

int32_t TOpcjeProgramuRejestr::ExpandString(uint8_t* buffer, uint32_t bufferSize, uint32_t& byteCount)
{
    // A separate copy of the text, so the result can be written over it in the same buffer. If the
    // result does not fit, the buffer keeps the unexpanded text.
    QString text = CharactersOf(buffer, byteCount);
    text.chop(1); // the terminating NUL
    const QByteArray expanded = TRegistryValue::FromString(ExpandVariables(text)).Data;
    const auto needed = static_cast<uint64_t>(expanded.size());
    if (needed > bufferSize)
        return MoreDataNeeded(needed, byteCount);
    std::memcpy(buffer, expanded.constData(), expanded.size());
    byteCount = static_cast<uint32_t>(needed);
    return ERROR_SUCCESS;
}

bool TOpcjeProgramuRejestr::QueryTypedValue(const QString& name, void* buffer, uint32_t* byteCount, uint32_t flags,
    uint32_t* type, uint32_t bufferSize)
{
    const uint32_t mask = flags & RRF_RT_ANY;
    auto* bytes = static_cast<uint8_t*>(buffer);
    const TRegKey key = CurrentHKey();
    uint32_t count = 0;
    uint32_t valueType = REG_NONE;
    bool read = false;
    int32_t rc;
    if (mask == 0)
        rc = ERROR_INVALID_PARAMETER;
    else if (!key)
        rc = ERROR_INVALID_HANDLE;
    else {
        const TRegistryValue* value = key.Root->Hive().Value(key.Path, name);
        rc = ERROR_FILE_NOT_FOUND;
        if (value) {
            read = true;
            valueType = value->Type;
            // With a null buffer this stored size is what the caller gets, without an added NUL or
            // any expansion.
            count = static_cast<uint32_t>(value->Data.size());
            // A buffer too small gets nothing, only the size it needs.
            rc = bytes && count > bufferSize ? ERROR_MORE_DATA : ERROR_SUCCESS;
            if (rc == ERROR_SUCCESS && bytes && count)
                std::memcpy(bytes, value->Data.constData(), count);
            // Termination has to come before expansion, because ExpandString cuts off the last
            // character as the NUL. Either step can still end in ERROR_MORE_DATA and put a new
            // size in count.
            if (rc == ERROR_SUCCESS && bytes && IsStringType(valueType))
                rc = TerminateString(bytes, bufferSize, valueType, count);
            if (rc == ERROR_SUCCESS && bytes && valueType == REG_EXPAND_SZ && count > 1 && !(flags & RRF_NOEXPAND))
                rc = ExpandString(bytes, bufferSize, count);
            // Tested last so that a refused type overrides ERROR_MORE_DATA: a ten-byte REG_SZ read
            // by TryReadInteger reports the wrong type, not a short buffer. The buffer may already
            // hold the refused data by then.
            if (!TypeAccepted(valueType, mask))
                rc = ERROR_UNSUPPORTED_TYPE;
        }
    }
    SetLastError(rc);
    // A value that was found keeps its type and size, also when its type is
    // refused: the caller learns what is stored.
    if (!read) {
        count = 0;
        valueType = REG_NONE;
    }
    if (rc != ERROR_SUCCESS && bytes && bufferSize && (flags & RRF_ZEROONFAILURE))
        std::memset(bytes, 0, bufferSize);
    if (type)
        *type = valueType;
    if (byteCount)
        *byteCount = count;
    return rc == ERROR_SUCCESS;
}

bool TOpcjeProgramuRejestr::TryReadInteger(const QString& name, int32_t& value)
{
    uint8_t bytes[4];
    uint32_t count = 0;
    // The size is checked too, because a REG_DWORD stored with fewer bytes would leave part of the
    // array unset.
    if (!QueryTypedValue(name, bytes, &count, RRF_RT_REG_DWORD, nullptr, sizeof bytes) || count != sizeof bytes)
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool TOpcjeProgramuRejestr::TryReadFloat(const QString& name, std::array<uint8_t, 8>& bytes)
{
    // A value longer than 8 bytes fails with ERROR_MORE_DATA. The size is not handed back, so a
    // caller that accepts shorter values has to clear the array first, as ReadFloatDef does.
    return QueryTypedValue(name, bytes.data(), nullptr, RRF_RT_REG_BINARY | RRF_RT_REG_QWORD, nullptr,
        static_cast<uint32_t>(bytes.size()));
}

bool TOpcjeProgramuRejestr::TryReadString(const QString& name, QString& text)
{
    constexpr uint32_t flags = RRF_NOEXPAND | RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ;
    std::vector<uint8_t> buffer(260 * 2);
    uint32_t count = 0;
    bool ok = QueryTypedValue(name, buffer.data(), &count, flags, nullptr, static_cast<uint32_t>(buffer.size()));
    for (int retries = 0; !ok && LastError() == ERROR_MORE_DATA && count < 0xFFFFFFFE && retries < 3; ++retries) {
        if (count == 0) {
            text.clear();
            return true;
        }
        // For 600 stored bytes without a NUL, the first retry takes 300 characters: the data fits,
        // the NUL does not, and count comes back as 602. The second takes 301 characters and
        // succeeds. The buffer grows by at least one character each time.
        const uint64_t chars = std::max<uint64_t>(buffer.size() / 2, (count - 1) / 2) + (count < 3 ? 1 : 0) + 1;
        if (chars * 2 > UINT32_MAX)
            return false;
        buffer.assign(chars * 2, 0);
        ok = QueryTypedValue(name, buffer.data(), &count, flags, nullptr, static_cast<uint32_t>(buffer.size()));
    }
    if (!ok)
        return false;
    // One NUL at most is cut, so other NULs stored in the value stay in the text.
    text = CharactersOf(buffer.data(), count);
    if (text.endsWith(QChar()))
        text.chop(1);
    return true;
}

int32_t TOpcjeProgramuRejestr::ReadIntegerDef(const QString& name, int32_t def)
{
    int32_t value = def;
    return TryReadInteger(name, value) ? value : def;
}

bool TOpcjeProgramuRejestr::ReadBoolDef(const QString& name, bool def)
{
    return ReadIntegerDef(name, def ? 1 : 0) != 0;
}

double TOpcjeProgramuRejestr::ReadFloatDef(const QString& name, double def)
{
    // A value shorter than 8 bytes fills the low bytes of a zero double.
    std::array<uint8_t, 8> bytes{};
    if (!TryReadFloat(name, bytes))
        return def;
    // The bytes 00 00 00 00 00 00 F0 3F give 0x3FF0000000000000, which is 1.0. A value stored with
    // no bytes reads as 0.0, not as def.
    const quint64 bits = qFromLittleEndian<quint64>(bytes.data());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString TOpcjeProgramuRejestr::ReadStringDef(const QString& name, const QString& def)
{
    QString text;
    // A stored empty text is a successful read and comes back empty, not as def.
    return TryReadString(name, text) ? text : def;
}
