#pragma once
#include <QByteArray>
#include <cstdint>
#include <memory>
#include <span>

// The oscilloscope's record store: a fixed 10 MiB ring of records of one
// size. Records are numbered by age for the view, 0 the oldest, whatever
// slot they sit in. A frozen view keeps its oldest record; records written
// over since it froze read as absent.
//
// The ring is taken at the first record stored and is never cleared: memory
// comes in as records reach it, so a scope that never recorded, or recorded
// a minute, holds next to nothing of its 10 MiB.
class TScopeStore {
public:
    static constexpr std::uint32_t Capacity = 0xA00000;

    // False, and nothing changed, for a length above the capacity or a
    // record size of 0 or above it.
    bool Load(const std::uint8_t* Data, std::uint32_t Length, std::uint32_t RecordSize);
    bool Start(std::uint32_t RecordSize);
    // False, and nothing stored, before any load or start.
    bool Add(const std::uint8_t* Record);
    void Clear();

    void Freeze();
    void Release();

    std::uint32_t RecordSize() const { return FRecordSize; }
    std::uint32_t DataSize() const { return FDataSize; }
    std::uint32_t RecordCount() const { return FRecordCount; }
    std::uint32_t WriteIndex() const { return FWriteIndex; }
    std::uint32_t Slots() const { return FSlots; }

    // Record Index of the view, or null when it is not held.
    const std::uint8_t* Record(std::int64_t Index) const;
    // The bytes of the records from Index on that lie one after another in
    // the ring, at most Count of them: a run ends where the ring wraps or
    // the held records end. Empty when record Index is not held.
    std::span<const std::uint8_t> Run(std::int64_t Index, std::int64_t Count) const;
    // The held bytes oldest record first: what a saved recording holds.
    QByteArray OrderedBytes() const;

private:
    std::uint64_t ViewBase() const;
    std::uint8_t* Ring();

    std::unique_ptr<std::uint8_t[]> FBuffer;
    std::uint32_t FRecordSize = 0;
    // Capacity / FRecordSize, kept: a view reads it for every record.
    std::uint32_t FSlots = 0;
    std::uint32_t FDataSize = 0;
    std::uint32_t FRecordCount = 0;
    std::uint32_t FWriteIndex = 0;
    std::uint64_t FTotal = 0; // records written since the last load or start
    std::uint64_t FFrozenBase = 0;
    bool FFrozen = false;
};
