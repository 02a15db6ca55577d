/*
 * Runs the MD5 class against known digests, against the same data split at awkward places, and
 * through reuse of one object. Data goes in by the constructor or AddData, and FinalDigest writes
 * the result and returns the object to its initial state. Digests are compared as lowercase hex
 * text.
 */
#include "foundation/TMessageDigest5.h"

#include <QByteArray>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Taking the array by reference lets the compiler reject a buffer of another size.
QByteArray Hex(const std::uint8_t (&digest)[TMessageDigest5::HashSize])
{
    return QByteArray(reinterpret_cast<const char*>(digest), TMessageDigest5::HashSize).toHex();
}

QByteArray DigestOf(const std::string& text)
{
    std::uint8_t digest[TMessageDigest5::HashSize] = {};
    TMessageDigest5 md5(text.data(), text.size());
    md5.FinalDigest(digest);
    return Hex(digest);
}

} // namespace

TEST(TMessageDigest5, MatchesTheReferenceSuite)
{
    // The empty message is not listed because the class gives no digest without data. The
    // 62-character text leaves no room in its 64-byte block for the padding and length, so a
    // second block is needed; the 80 digits cross a block border by themselves.
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestOf(c.text), c.digest) << c.text;
}

TEST(TMessageDigest5, DataAddedInPiecesGivesTheSameDigestAsAtOnce)
{
    std::string data(1000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + 3);
    const QByteArray whole = DigestOf(data);

    // Pieces of 64 match MD5's block size, while 63 and 65 shift the block border through the
    // pieces. 1000 is no multiple of 63, 64 or 65, so the last piece is shorter and std::min keeps
    // it inside the data.
    for (size_t piece : { size_t(1), size_t(63), size_t(64), size_t(65) }) {
        TMessageDigest5 md5;
        for (size_t at = 0; at < data.size(); at += piece)
            md5.AddData(data.data() + at, std::min(piece, data.size() - at));
        md5.AddData(nullptr, 5); // adds nothing
        md5.AddData(data.data(), 0);
        std::uint8_t digest[TMessageDigest5::HashSize] = {};
        md5.FinalDigest(digest);
        EXPECT_EQ(Hex(digest), whole) << "pieces of " << piece;
    }
}

TEST(TMessageDigest5, FinalDigestResetsAndLeavesTheOutputAloneWithoutData)
{
    std::uint8_t digest[TMessageDigest5::HashSize];
    // A recognisable pattern tells an untouched buffer from a written one.
    std::memset(digest, 0xA5, sizeof digest);
    const QByteArray untouched = Hex(digest);

    TMessageDigest5 empty;
    empty.FinalDigest(digest); // nothing added: no digest, not even the empty message's
    EXPECT_EQ(Hex(digest), untouched);

    TMessageDigest5 md5("abc", 3);
    md5.FinalDigest(digest);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    std::memset(digest, 0xA5, sizeof digest);
    md5.FinalDigest(digest); // a second call right after the first
    EXPECT_EQ(Hex(digest), untouched);

    md5.AddData("a", 1); // starts over from the initial state
    md5.FinalDigest(digest);
    EXPECT_EQ(Hex(digest), "0cc175b9c0f1b6a831c399e269772661");

    // These bytes must vanish with Reset; otherwise the digest would be that of xyzabc.
    md5.AddData("xyz", 3);
    md5.Reset();
    md5.AddData("abc", 3);
    md5.FinalDigest(digest);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}
