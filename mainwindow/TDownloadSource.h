#pragma once
#include <cstdint>

// What the update window reads of the transfer that reports its work: no
// client is linked, so only tests stand behind it.
class TDownloadSource {
public:
    virtual ~TDownloadSource() = default;
    // Not 0 while the transfer is the update download.
    virtual int Tag() const = 0;
    virtual void SetTag(int Value) = 0;
    // The bytes the whole transfer takes.
    virtual std::int64_t TotalSize() const = 0;
    // Ends the transfer.
    virtual void Disconnect() = 0;
};
