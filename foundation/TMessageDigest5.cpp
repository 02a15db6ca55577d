/*
 * Feeds data piecewise into Qt's MD5 hash and counts the bytes, the count serving to tell an empty
 * run from one with data.
 */
#include "foundation/TMessageDigest5.h"

#include <QByteArrayView>
#include <algorithm>

TMessageDigest5::TMessageDigest5() : hash_(QCryptographicHash::Md5)
{
}

TMessageDigest5::TMessageDigest5(const void* Data, std::size_t Count) : TMessageDigest5()
{
    AddData(Data, Count);
}

void TMessageDigest5::Reset()
{
    hash_.reset();
    count_ = 0;
}

void TMessageDigest5::AddData(const void* Data, std::size_t Count)
{
    if (!Data || Count == 0)
        return;
    // QByteArrayView holds a signed size: feed very large buffers in pieces.
    const char* bytes = static_cast<const char*>(Data);
    // Pieces of 1 GiB fit the signed size even where it has 32 bits.
    constexpr std::size_t chunk = std::size_t(1) << 30;
    for (std::size_t done = 0; done < Count;) {
        const std::size_t n = std::min(chunk, Count - done);
        hash_.addData(QByteArrayView(bytes + done, static_cast<qsizetype>(n)));
        done += n;
    }
    count_ += Count;
}

void TMessageDigest5::FinalDigest(std::uint8_t (&Digest)[HashSize])
{
    if (count_ == 0)
        return;
    // The view points into the hash object, so the bytes must be copied out before Reset.
    const QByteArrayView result = hash_.resultView();
    std::copy_n(reinterpret_cast<const std::uint8_t*>(result.data()), HashSize, Digest);
    Reset();
}
