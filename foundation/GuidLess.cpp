#include "foundation/GuidLess.h"

#include <cstdint>
#include <utility>

namespace {

// The two halves of the GUID's memory layout (a 32-bit and two 16-bit
// fields, little-endian, then eight bytes) as unsigned little-endian values.
std::pair<std::uint64_t, std::uint64_t> halves(const QUuid& g)
{
    std::uint64_t high = 0;
    for (int i = 7; i >= 0; --i)
        high = (high << 8) | g.data4[i];
    const std::uint64_t low = g.data1 | (std::uint64_t(g.data2) << 32) | (std::uint64_t(g.data3) << 48);
    return { high, low };
}

} // namespace

bool GuidLess::operator()(const QUuid& A, const QUuid& B) const
{
    return halves(A) < halves(B);
}
