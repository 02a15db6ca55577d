#include "controller/TPidObd.h"

std::int64_t TPidObd::GetRawValue(unsigned Count, unsigned AOffset, bool Signed) const
{
    if (Count == 0)
        Count = static_cast<unsigned>(Data.size());
    if (Count == 0 || Count > 8 || AOffset > Data.size() || Data.size() - AOffset < Count)
        return 0;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < Count; ++i)
        value = (value << 8) | Data[AOffset + i];
    if (Signed && Count < 8 && (value >> (8 * Count - 1)) & 1)
        value |= ~std::uint64_t(0) << (8 * Count);
    return static_cast<std::int64_t>(value);
}
