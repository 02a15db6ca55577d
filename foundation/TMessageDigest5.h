#pragma once
#include <QCryptographicHash>
#include <cstddef>
#include <cstdint>

// MD5 message digest (RFC 1321), computed incrementally.
class TMessageDigest5 {
public:
    static constexpr int HashBits = 128;
    static constexpr int HashSize = HashBits / 8;

    TMessageDigest5();
    TMessageDigest5(const void* Data, std::size_t Count);

    // Back to the initial state: nothing added.
    void Reset();
    // Appends Count bytes; a null pointer or a count of 0 adds nothing.
    void AddData(const void* Data, std::size_t Count);
    // Writes the digest of everything added since the last reset into
    // Digest and resets. When nothing was added, Digest is left untouched.
    void FinalDigest(std::uint8_t (&Digest)[HashSize]);

private:
    QCryptographicHash hash_;
    std::uint64_t count_ = 0;
};
