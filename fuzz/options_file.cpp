// The options-file reader on arbitrary bytes: it must refuse or accept without
// a fault, and whatever it accepts must be written back to a file that reads
// as the same keys and values.
#include "platform/registry/RegistryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TRegistryHive hive;
    QString error;
    if (!RegistryFile::Parse(bytes, hive, error))
        return 0;
    TRegistryHive back;
    if (!RegistryFile::Parse(RegistryFile::Format(hive), back, error) || !(back == hive))
        std::abort();
    return 0;
}
