#pragma once
#include <cstddef>
#include <cstdint>

// Byte-range comparison, search, sums and re-laying of element vectors.
// Every routine accepts a length of 0 with any pointer (null included).
namespace MyMemory {

// Whether the N bytes at A and B are equal.
bool memeq(const void* A, const void* B, std::size_t N);

// Offset of the first occurrence of the pattern in the data, or -1. An empty
// pattern gives DataLength; a pattern longer than the data gives -1.
std::ptrdiff_t memfind(const void* Data, std::size_t DataLength, const void* Pattern, std::size_t PatternLength);

// Whether all N bytes are 0x00 (0xFF when Ones is set); true for N = 0.
bool ismemempty(const void* Data, std::size_t N, bool Ones = false);

// 32-bit sum of the bytes taken as unsigned, and as signed (both wrap).
std::uint32_t memsum8(const void* Data, std::size_t N);
std::int32_t memsum8s(const void* Data, std::size_t N);

// Re-lays the source, read as SourceWidth-byte elements, as DestWidth-byte
// elements: each keeps its first min(DestWidth, SourceWidth) bytes and is
// padded with Fill up to DestWidth. The destination receives this sequence
// from byte Offset on, and Fill once the source is used up. A width of 0
// (with the other not 0) fills the whole destination. Source and destination
// may overlap. Returns the number of bytes taken from the source.
std::size_t copyvec(void* Dest, std::size_t DestSize, std::size_t DestWidth, const void* Source, std::size_t SourceSize,
    std::size_t SourceWidth, std::size_t Offset, std::uint8_t Fill);

} // namespace MyMemory
