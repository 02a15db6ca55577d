/*
 * Puts together firmware images byte by byte for controllers, OBD modules and switch panels. A
 * controller payload gets its trailer and check value first, then the trailer is copied into the
 * header, and only then is the payload scrambled. OBD images are a header followed by plain data,
 * and switch images end in an MD5 digest. The seed corpus writes a few of each kind to disk.
 */
#include "tests/support/FirmImageBuilder.h"

#include "foundation/MorvFirmImage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace FirmImageBuilder {

namespace {

constexpr int HeaderSize = MorvDeviceDef::FirmImageHeaderSize;
constexpr int BlockSize = MorvDeviceDef::FirmImageBlockSize;
constexpr int TrailerSize = 16;
// The place of the trailer's copy in the header. The shared offsets count from the start of the
// header, so subtracting this gives the place in the trailer: brand index 20 becomes 4.
constexpr int TrailerOffset = 16;
constexpr int ImageTypeOffset = 15;

void PutBuildTime(char* at, TBuildTime time)
{
    at[0] = char(time.Month);
    at[1] = char(time.Day);
    at[2] = char(time.Hour);
    at[3] = char(time.Minute);
    at[4] = char(time.Second);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, and qFatal ends the program rather than leave a
    // cut-off file unnoticed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

QByteArray SamplePayload(int blocks)
{
    // The first product repeats after 256 bytes, so the second term shifts each block by 11: byte
    // 0 is 5 and byte 256 is 16. Without it all blocks would be alike.
    QByteArray plain(blocks * BlockSize, Qt::Uninitialized);
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 37 + i / 256 * 11 + 5);
    return plain;
}

// The header must already hold its image type, as that byte picks the key record. Bytes beyond the
// last whole block are left out of the result.
QByteArray Scramble(QByteArrayView header, QByteArrayView plain)
{
    const MorvProgKey1_t_& key = MorvDeviceDef::GetProgKeyRecord(quint8(header[ImageTypeOffset]));
    QByteArray stored(plain.size() / BlockSize * BlockSize, '\0');
    for (int block = 0; block < stored.size() / BlockSize; ++block) {
        // Narrowed to a byte, so the tables are used again from the start after 256 blocks.
        const quint8 i = quint8(block);
        const int swap = key.SwapPosition[i];
        quint8 chain = key.ChainStart[i];
        for (int j = 0; j < BlockSize; ++j) {
            const quint8 p = quint8(plain[block * BlockSize + j]);
            // Byte 11 and the byte at the swap position trade places. With a swap position of 40,
            // byte 11 is stored at 40 and byte 40 at 11; with 11 nothing moves.
            const int to = j == 11 ? swap : j == swap ? 11 : j;
            stored[block * BlockSize + to] = char(p ^ key.PositionMask[j] ^ chain ^ key.BlockMask[i]);
            // The chain carries the masked plain byte, not the stored one, so undoing it needs the
            // bytes of a block recovered in the same order.
            chain = p ^ key.PositionMask[j];
        }
    }
    return stored;
}

QByteArray ControllerImage(QByteArray plain, quint8 imageType, quint8 brandIndex, QByteArrayView mark, TBuildTime time)
{
    Q_ASSERT(plain.size() >= BlockSize && plain.size() % BlockSize == 0 && mark.size() == 15);
    // The payload was passed by value, so writing through this pointer leaves the caller's array
    // as it was.
    char* trailer = plain.data() + plain.size() - TrailerSize;
    trailer[BrandIndexOffset - TrailerOffset] = char(brandIndex);
    PutBuildTime(trailer + BuildTimeOffset - TrailerOffset, time);

    quint32 sum = 0;
    quint8 check = 0;
    // The last four bytes are left out because they receive the result, and brand index and build
    // time must be in place by now. The value is the XOR of the bytes, then the low 24 bits of
    // their sum, highest byte first: a sum of 0x012345 gives 01 23 45.
    for (int j = 0; j < plain.size() - 4; ++j) {
        sum += quint8(plain[j]);
        check ^= quint8(plain[j]);
    }
    const uchar value[4] = { check, uchar(sum >> 16), uchar(sum >> 8), uchar(sum) };
    memcpy(trailer + CheckValueOffset - TrailerOffset, value, 4);

    QByteArray header(HeaderSize, '\0');
    header.replace(0, mark.size(), mark.toByteArray());
    header[ImageTypeOffset] = char(imageType);
    // Copied while the payload is still plain, so the header shows the descriptor unscrambled.
    header.replace(TrailerOffset, TrailerSize, QByteArray(trailer, TrailerSize));
    return header + Scramble(header, plain);
}

QByteArray ControllerImageFor(quint32 device, quint8 version, quint8 configuration, quint8 year, TBuildTime time,
    int blocks)
{
    return ControllerImageFor(device, version, configuration, year, time, SamplePayload(blocks));
}

QByteArray ControllerImageFor(quint32 device, quint8 version, quint8 configuration, quint8 year, TBuildTime time,
    QByteArray plain)
{
    char* trailer = plain.data() + plain.size() - TrailerSize;
    trailer[0] = char(configuration);
    qToLittleEndian<quint32>(device, trailer + 1);
    trailer[5] = char(version);
    trailer[6] = char(year);
    // The device number fills trailer bytes 1 to 4, lowest first, so its top byte lies where the
    // brand index goes. Passing that same byte keeps the number intact: 0x09000001 gives brand 9.
    return ControllerImage(plain, 1, quint8(device >> 24), "@PELM Img File ", time);
}

QByteArray ObdModuleImage(quint8 blockMode, quint16 blockSize, quint8 blockCount, TBuildTime time)
{
    QByteArray header(HeaderSize, '\0');
    header.replace(0, 9, "ImgObdLpg");
    qToLittleEndian<quint16>(blockSize, header.data() + 14);
    PutBuildTime(header.data() + BuildTimeOffset, time);
    header[29] = char(blockCount);
    header[31] = char(blockMode);
    // Mode 0 carries no data, mode 1 uses the fixed block size and ignores the one given, and
    // other modes use the given size: 100 by 3 blocks makes 300 bytes.
    const quint32 dataSize = blockMode == 0 ? 0 : (blockMode == 1 ? BlockSize : blockSize) * blockCount;
    QByteArray data(dataSize, Qt::Uninitialized);
    for (quint32 i = 0; i < dataSize; ++i)
        data[i] = char(i * 7 + 1);
    return header + data;
}

QByteArray SwitchImage(qsizetype length, QByteArrayView version)
{
    Q_ASSERT(length >= 75 && version.size() == 10);
    // The length includes the digest. At the minimum of 75 the body has 59 bytes, so the filling
    // loop below does not run; at 96 it fills bytes 59 to 79.
    QByteArray image(length - TrailerSize, '\0');
    image.replace(0, 6, "LPGFW-");
    image.replace(6, version.size(), version.toByteArray());
    image[16] = image[18] = char(0x21); // device identifier and its copy
    image[20] = 1;
    image[22] = 6;  // month
    image[23] = 15; // day
    for (qsizetype i = 59; i < image.size(); ++i)
        image[i] = char(i * 13 + 3);
    // Makes room for the digest, which the next call writes over these zeros.
    image.append(QByteArray(TrailerSize, '\0'));
    ResignSwitchImage(image);
    return image;
}

void ResignSwitchImage(QByteArray& image)
{
    // The digest covers everything before the last 16 bytes, so the image must be at least that
    // long, and any edit to the body calls for a new one.
    const qsizetype signedSize = image.size() - TrailerSize;
    image.replace(signedSize, TrailerSize, QCryptographicHash::hash(image.first(signedSize), QCryptographicHash::Md5));
}

void WriteSeedCorpus(const QString& folder)
{
    // Existing files of the same name are overwritten. The controller seeds differ in type, brand,
    // mark and block count.
    QDir().mkpath(folder);
    WriteFile(folder + "/controller-type1", ControllerImage(SamplePayload(2), 1, 9));
    WriteFile(folder + "/controller-type2-brand4", ControllerImage(SamplePayload(1), 2, 4, "@ KXW img File "));
    WriteFile(folder + "/controller-type7-brand0", ControllerImage(SamplePayload(3), 7, 0, "@anything at al"));
    WriteFile(folder + "/obd-mode1", ObdModuleImage(1, 0, 2));
    WriteFile(folder + "/obd-mode2", ObdModuleImage(2, 100, 3));
    WriteFile(folder + "/switch", SwitchImage(96));
}

} // namespace FirmImageBuilder
