/*
 * Addresses fixed-size records in a ring by a running number: record n sits in slot n % Slots(),
 * and the newest FRecordCount numbers below FTotal are held. Load or Start must succeed first, as
 * they set the record size and slot count that Add and the readers compute with. Readers turn a
 * view index into a number by adding ViewBase, which a freeze pins while Add goes on counting.
 */
#include "controls/TScopeStore.h"

#include <algorithm>
#include <cstring>

std::uint8_t* TScopeStore::Ring()
{
    if (!FBuffer)
        FBuffer = std::make_unique_for_overwrite<std::uint8_t[]>(Capacity);
    return FBuffer.get();
}

bool TScopeStore::Load(const std::uint8_t* Data, std::uint32_t Length, std::uint32_t RecordSize)
{
    if (Length > Capacity || RecordSize == 0 || RecordSize > Capacity || (Length && !Data))
        return false;
    if (Length)
        std::memcpy(Ring(), Data, Length);
    FRecordSize = RecordSize;
    FSlots = Capacity / RecordSize;
    // A partial record at the end stays in FDataSize but is not counted: 10 bytes of 4-byte
    // records give 2 records, and the next Add writes over the tail from byte 8.
    FDataSize = Length;
    FRecordCount = Length / RecordSize;
    FTotal = FRecordCount;
    FWriteIndex = FRecordCount % Slots();
    FFrozenBase = 0;
    return true;
}

bool TScopeStore::Start(std::uint32_t RecordSize)
{
    if (RecordSize == 0 || RecordSize > Capacity)
        return false;
    FRecordSize = RecordSize;
    FSlots = Capacity / RecordSize;
    FDataSize = FRecordCount = FWriteIndex = 0;
    FTotal = FFrozenBase = 0;
    return true;
}

bool TScopeStore::Add(const std::uint8_t* Record)
{
    if (FRecordSize == 0 || !Record)
        return false;
    std::memcpy(Ring() + std::size_t{ FWriteIndex } * FRecordSize, Record, FRecordSize);
    ++FTotal;
    FWriteIndex = static_cast<std::uint32_t>(FTotal % Slots());
    FRecordCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(FTotal, Slots()));
    FDataSize = FRecordCount * FRecordSize;
    return true;
}

void TScopeStore::Clear()
{
    FDataSize = FRecordCount = FWriteIndex = 0;
    FTotal = FFrozenBase = 0;
}

void TScopeStore::Freeze()
{
    // Read before the flag is set, so a first freeze takes the live base and a repeated one keeps
    // its own.
    FFrozenBase = ViewBase();
    FFrozen = true;
}

void TScopeStore::Release()
{
    FFrozen = false;
}

std::uint64_t TScopeStore::ViewBase() const
{
    return FFrozen ? FFrozenBase : FTotal - FRecordCount;
}

const std::uint8_t* TScopeStore::Record(std::int64_t Index) const
{
    if (Index < 0 || FRecordSize == 0)
        return nullptr;
    const std::uint64_t number = ViewBase() + static_cast<std::uint64_t>(Index);
    // With 4 slots and 6 records written, numbers 2 to 5 are held; a view frozen at base 0 gets
    // null for index 1.
    if (number >= FTotal || number < FTotal - FRecordCount)
        return nullptr;
    return FBuffer.get() + (number % Slots()) * FRecordSize;
}

std::span<const std::uint8_t> TScopeStore::Run(std::int64_t Index, std::int64_t Count) const
{
    const std::uint8_t* first = Record(Index);
    if (!first || Count <= 0)
        return {};
    const std::uint64_t number = ViewBase() + static_cast<std::uint64_t>(Index);
    const std::uint64_t slot = number % Slots();
    const std::uint64_t records
        = std::min({ static_cast<std::uint64_t>(Count), FTotal - number, std::uint64_t{ Slots() } - slot });
    return { first, records * FRecordSize };
}

QByteArray TScopeStore::OrderedBytes() const
{
    const auto* buffer = reinterpret_cast<const char*>(FBuffer.get());
    if (FTotal <= Slots())
        return QByteArray(buffer, FDataSize);
    // Once the ring has wrapped, the next slot to write holds the oldest record, so the bytes from
    // there come first.
    const std::size_t split = std::size_t{ FWriteIndex } * FRecordSize;
    QByteArray bytes(buffer + split, FDataSize - split);
    bytes.append(buffer, split);
    return bytes;
}
