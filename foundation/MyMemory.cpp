/*
 * Compares, searches, sums and re-lays raw byte ranges. The routines keep no state between calls,
 * and lengths alone decide how far a range is read. copyvec is the one that writes: it maps a
 * destination offset to a source element, then alternates kept bytes and fill until either side
 * runs out.
 */
#include "foundation/MyMemory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace MyMemory {

namespace {

const std::uint8_t* bytes(const void* p)
{
    return static_cast<const std::uint8_t*>(p);
}

bool overlaps(const void* a, std::size_t aSize, const void* b, std::size_t bSize)
{
    if (aSize == 0 || bSize == 0)
        return false;
    // std::less orders pointers into unrelated buffers consistently, which the built-in < does not
    // promise. The ranges are half-open, so two that merely touch do not overlap.
    const std::less<const std::uint8_t*> less;
    return less(bytes(a), bytes(b) + bSize) && less(bytes(b), bytes(a) + aSize);
}

} // namespace

bool memeq(const void* A, const void* B, std::size_t N)
{
    // memcmp may not be handed a null pointer, not even for no bytes.
    return N == 0 || std::memcmp(A, B, N) == 0;
}

std::ptrdiff_t memfind(const void* Data, std::size_t DataLength, const void* Pattern, std::size_t PatternLength)
{
    if (PatternLength > DataLength)
        return -1;
    // std::search would place an empty pattern at offset 0, so that case is answered here. Below,
    // a match must start before the end, which lets end stand for "not found".
    if (PatternLength == 0)
        return static_cast<std::ptrdiff_t>(DataLength);
    const std::uint8_t* data = bytes(Data);
    const std::uint8_t* pattern = bytes(Pattern);
    const std::uint8_t* end = data + DataLength;
    const std::uint8_t* found = std::search(data, end, pattern, pattern + PatternLength);
    return found == end ? -1 : found - data;
}

bool ismemempty(const void* Data, std::size_t N, bool Ones)
{
    const std::uint8_t value = Ones ? 0xFF : 0x00;
    const std::uint8_t* data = bytes(Data);
    return std::all_of(data, data + N, [value](std::uint8_t b) { return b == value; });
}

std::uint32_t memsum8(const void* Data, std::size_t N)
{
    const std::uint8_t* data = bytes(Data);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += data[i];
    return sum;
}

std::int32_t memsum8s(const void* Data, std::size_t N)
{
    const std::uint8_t* data = bytes(Data);
    std::uint32_t sum = 0; // unsigned, so that a long run wraps instead of overflowing
    // Sign extension makes FF add 2^32 - 1, which is -1 modulo 2^32, so FF 02 sums to 1.
    for (std::size_t i = 0; i < N; ++i)
        sum += static_cast<std::uint32_t>(static_cast<std::int8_t>(data[i]));
    return static_cast<std::int32_t>(sum);
}

std::size_t copyvec(void* Dest, std::size_t DestSize, std::size_t DestWidth, const void* Source, std::size_t SourceSize,
    std::size_t SourceWidth, std::size_t Offset, std::uint8_t Fill)
{
    if (DestSize == 0)
        return 0;
    if (overlaps(Dest, DestSize, Source, SourceSize)) {
        // Writing to the destination could destroy source bytes still to be read. The copy
        // overlaps nothing, so the recursion goes one level deep.
        const std::vector<std::uint8_t> copy(bytes(Source), bytes(Source) + SourceSize);
        return copyvec(Dest, DestSize, DestWidth, copy.data(), copy.size(), SourceWidth, Offset, Fill);
    }

    std::uint8_t* dest = static_cast<std::uint8_t*>(Dest);
    const std::uint8_t* source = bytes(Source);

    if (DestWidth == SourceWidth) {
        const std::size_t n = Offset < SourceSize ? std::min(DestSize, SourceSize - Offset) : 0;
        if (n != 0)
            std::memcpy(dest, source + Offset, n);
        std::memset(dest + n, Fill, DestSize - n);
        return n;
    }
    if (DestWidth == 0 || SourceWidth == 0) {
        std::memset(dest, Fill, DestSize);
        return 0;
    }

    // Element e of the re-laid sequence holds source bytes [e * SourceWidth,
    // e * SourceWidth + kept), then fill up to DestWidth.
    const std::size_t kept = std::min(DestWidth, SourceWidth);
    // Rounds up so that a partial last element counts: 5 bytes of width 2 make 3 elements.
    const std::size_t elements = SourceSize / SourceWidth + (SourceSize % SourceWidth != 0);
    std::size_t element = Offset / DestWidth;
    std::size_t within = Offset % DestWidth;
    std::size_t pos = 0;
    std::size_t copied = 0;
    // Source 01 02 03 04 with widths 2 to 3, Fill FF and Offset 1 gives 02 FF 03 04 FF, then FF to
    // the end, and returns 3.
    while (pos < DestSize && element < elements) {
        const std::size_t start = element * SourceWidth; // < SourceSize, as element < elements
        if (within < kept) {
            const std::size_t want = std::min(kept - within, DestSize - pos);
            // In a partial last element start + within may lie past the source; the inner min then
            // gives 0 instead of letting the subtraction wrap.
            const std::size_t n = std::min(want, SourceSize - std::min(SourceSize, start + within));
            if (n != 0)
                std::memcpy(dest + pos, source + start + within, n);
            copied += n;
            pos += n;
            if (n < want)
                break; // the source ended inside this element
            within += n;
        }
        const std::size_t pad = std::min(DestWidth - within, DestSize - pos);
        std::memset(dest + pos, Fill, pad);
        pos += pad;
        ++element;
        within = 0;
    }
    std::memset(dest + pos, Fill, DestSize - pos);
    return copied;
}

} // namespace MyMemory
