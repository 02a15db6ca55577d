// Feeds arbitrary bytes to every firmware-image check as a whole file and as
// a head with the file's length, and checks that the answers agree.
#include "foundation/MorvFirmImage.h"

#include <cstdlib>
#include <vector>

using namespace MorvDeviceDef;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView image(data, qsizetype(size));
    const QByteArrayView head = image.first(std::min<qsizetype>(image.size(), 59));
    const qint64 length = image.size();

    if (IsFirmImageHeaderValid(image, length) != IsFirmImageHeaderValid(head, length))
        std::abort();
    if (IsObdModuleImageHeaderValid(image, length) != IsObdModuleImageHeaderValid(head, length))
        std::abort();
    if (IsSwitchImageHeaderValid(image, length) != IsSwitchImageHeaderValid(head, length))
        std::abort();
    if (FirmImageHeaderSize + ObdModuleImageDataSize(image, length) > length && ObdModuleImageDataSize(image, length))
        std::abort();
    CheckSwitchImageDigest(image);

    quint32 checkValue = 0;
    const bool sound = CheckFirmImage(image, &checkValue);
    std::vector<quint8> plain(size);
    const qsizetype written = DescrambleFirmImage(image, plain);
    if (written != FirmImagePayloadSize(length) || (sound && written < FirmImageBlockSize))
        std::abort();
    return 0;
}
