/*
 * Checks firmware images for the controller, the OBD module and the switch panel, and unscrambles
 * the controller's payload. The header tests take the header bytes and the file length separately,
 * so they can run before the whole file is read; the digest and check-value tests need the
 * complete image. For controller images, FirmImagePayloadSize decides how many blocks count, the
 * image type byte selects the key record, and DescrambleBlock decodes block by block for both
 * DescrambleFirmImage and CheckFirmImage.
 */
#include "foundation/MorvFirmImage.h"

#include "foundation/BitOrder.h"
#include "foundation/MyMemory.h"
#include "foundation/TMessageDigest5.h"

#include <QtEndian>

#include <algorithm>

namespace MorvDeviceDef {

namespace {

// Brand marks of controller images, 15 bytes each; the leading "@" is not
// compared. Brand index 4 accepts either of two marks.
constexpr qsizetype FirmMark1Size = 15;
// clang-format off
const char* const MorvFirmMark1Array[] = {
    "@BrenzalImgFile", "@DULMAR ImgFile", "@OrviaNimbelImg", "@ KXW img File ",
    "@ QTR Img File ", "@TOLVO Img File", "@ VBK Img File ", "@PELM Img File ",
};
// clang-format on

struct TBrandMarks {
    int First;
    int Second; // -1: none
};

// Indexed by header byte 20; index 0 and indexes above 9 compare no mark.
// clang-format off
constexpr TBrandMarks BrandMarks[] = {
    {-1, -1}, {0, -1}, {0, -1}, {1, -1}, {2, 3}, {0, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1},
};
// clang-format on

constexpr char MorvFirmMark2Array[] = { 'I', 'm', 'g', 'O', 'b', 'd', 'L', 'p', 'g', 0, 0, 0, 0, 0 };

// "LPGFW-" and one of three version fields.
constexpr qsizetype FirmMark3Size = 16;
// Two entries are padded with zeros or spaces and one ends in digits, so they are compared over
// the full 16 bytes, never as C strings.
const char* const MorvFirmMark3Array[] = {
    "LPGFW-1.00\0\0\0\0\0\0",
    "LPGFW-1.00      ",
    "LPGFW-1.00  0000",
};

// Controller header
constexpr qsizetype ImageTypeOffset = 15;
// Header bytes 16 to 31 repeat the end of the payload, so the brand index, build time and check
// value below also lie in the last block.
constexpr qsizetype TrailerCopyOffset = 16;
constexpr qsizetype TrailerCopySize = 16;
constexpr qsizetype BrandIndexOffset = 20;
constexpr qsizetype CheckValueOffset = 28;
constexpr qsizetype CheckValueSize = 4; // the check value does not sum itself
// One whole payload block at least; any longer image keeps a payload too.
constexpr qint64 MinFirmImageLength = FirmImageHeaderSize + FirmImageBlockSize;
constexpr qint64 FlashPage = 65536;
constexpr qint64 BootArea = 8192;

// Build time of controller and OBD-module headers: month, day, hour, minute, second.
constexpr qsizetype BuildTimeOffset = 23;

// OBD-module header
constexpr qsizetype ObdBlockSizeOffset = 14;
constexpr qsizetype ObdBlockCountOffset = 29;
constexpr qsizetype ObdBlockModeOffset = 31;

// Switch-panel header
constexpr qsizetype SwitchIdOffset = 16;
constexpr qsizetype SwitchIdCopyOffset = 18;
constexpr qsizetype SwitchFormatOffset = 20;
constexpr qsizetype SwitchDateOffset = 22; // month, day
constexpr qint64 MinSwitchHeaderLength = 76;
constexpr qint64 MinSwitchDigestLength = 75;

// Does no bounds check; callers must test the length first.
quint8 At(QByteArrayView bytes, qsizetype offset)
{
    return static_cast<quint8>(bytes[offset]);
}

bool Equals(QByteArrayView bytes, qsizetype offset, const char* expected, qsizetype size)
{
    // Bytes too short to hold the expected text count as unequal, so callers may pass a truncated
    // header.
    return bytes.size() >= offset + size && MyMemory::memeq(bytes.data() + offset, expected, size);
}

bool IsDateValid(quint8 month, quint8 day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool IsBuildTimeValid(QByteArrayView header)
{
    const qsizetype t = BuildTimeOffset;
    return IsDateValid(At(header, t), At(header, t + 1)) && At(header, t + 2) <= 23 && At(header, t + 3) <= 59
        && At(header, t + 4) <= 59;
}

bool HasBrandMark(QByteArrayView header, int mark)
{
    // The test for -1 must come first, as it guards the array index.
    return mark >= 0 && Equals(header, 1, MorvFirmMark1Array[mark] + 1, FirmMark1Size - 1);
}

bool IsBrandValid(QByteArrayView header)
{
    const quint8 index = At(header, BrandIndexOffset);
    if (index == 0 || index >= std::size(BrandMarks))
        return true;
    const TBrandMarks& marks = BrandMarks[index];
    return HasBrandMark(header, marks.First) || HasBrandMark(header, marks.Second);
}

// Unscrambles payload block `block` of `stored` into `plain` (256 bytes each).
void DescrambleBlock(const MorvProgKey1_t_& key, qint64 block, const quint8* stored, quint8* plain)
{
    // The key tables are indexed by the low byte of the block number, so their entries repeat
    // after 256 blocks.
    const quint8 i = static_cast<quint8>(block);
    const int swap = key.SwapPosition[i];
    const quint8 mask = key.BlockMask[i];
    quint8 chain = key.ChainStart[i];
    constexpr int Pivot = 11;
    for (int j = 0; j < FirmImageBlockSize; ++j) {
        // Undoes the exchange of byte 11 with the block's swap position. The source is read out of
        // order, so stored and plain must be separate buffers.
        const int from = j == Pivot ? swap : j == swap ? Pivot : j;
        plain[j] = stored[from] ^ key.PositionMask[j] ^ chain ^ mask;
        // Each byte feeds the next, so the loop must run upwards. With stored 0x50, position mask
        // 0x0F, chain 0x01 and block mask 0x20, plain is 0x7E and the next chain 0x71.
        chain = plain[j] ^ key.PositionMask[j];
    }
}

const quint8* PayloadBlock(QByteArrayView image, qint64 block)
{
    // The block number must lie within FirmImagePayloadSize; it is not checked here.
    return reinterpret_cast<const quint8*>(image.data()) + FirmImageHeaderSize + block * FirmImageBlockSize;
}

} // namespace

bool IsFirmMark2(QByteArrayView mark)
{
    // The zero bytes at the end of the mark are compared as well.
    return Equals(mark, 0, MorvFirmMark2Array, std::size(MorvFirmMark2Array));
}

bool IsFirmMark3(QByteArrayView mark)
{
    return std::any_of(std::begin(MorvFirmMark3Array), std::end(MorvFirmMark3Array),
        [&](const char* expected) { return Equals(mark, 0, expected, FirmMark3Size); });
}

// The part of the file that counts, in whole blocks. From 57344 bytes on, the payload must end on
// a flash page boundary once the boot area is added: 60000 bytes are cut to 65536 - 8192 = 57344,
// while 50000 only lose their partial block and give 49920.
qint64 FirmImagePayloadSize(qint64 fileLength)
{
    if (fileLength <= FirmImageHeaderSize)
        return 0;
    qint64 n = fileLength - FirmImageHeaderSize;
    if (n + BootArea >= FlashPage)
        n = (n + BootArea) / FlashPage * FlashPage - BootArea;
    return n / FirmImageBlockSize * FirmImageBlockSize;
}

// Judges only the length, build time and brand; the payload is left to CheckFirmImage.
bool IsFirmImageHeaderValid(QByteArrayView header, qint64 fileLength)
{
    if (header.size() < FirmImageHeaderSize || fileLength < MinFirmImageLength)
        return false;
    return IsBuildTimeValid(header) && IsBrandValid(header);
}

quint32 ObdModuleImageBlockSize(QByteArrayView header, quint8 blockMode)
{
    switch (blockMode) {
    case 0:
        // A block size of 0 makes the data size 0, which IsObdModuleImageHeaderValid rejects.
        return 0;
    case 1:
        return FirmImageBlockSize;
    default:
        if (header.size() < ObdBlockSizeOffset + 2)
            return 0;
        return qFromLittleEndian<quint16>(header.data() + ObdBlockSizeOffset);
    }
}

quint32 ObdModuleImageDataSize(QByteArrayView header, qint64 fileLength)
{
    if (header.size() < FirmImageHeaderSize || fileLength < FirmImageHeaderSize)
        return 0;
    // At most 65535 * 255, which fits 32 bits. In mode 1, a count of 40 gives 40 * 256 = 10240
    // bytes.
    const quint32 size
        = ObdModuleImageBlockSize(header, At(header, ObdBlockModeOffset)) * At(header, ObdBlockCountOffset);
    // A header that announces more data than the file holds belongs to a
    // truncated image: uploading it would run past the end of the file.
    return FirmImageHeaderSize + size <= fileLength ? size : 0;
}

bool IsObdModuleImageHeaderValid(QByteArrayView header, qint64 fileLength)
{
    // The size test goes first because it also proves the header long enough for the build time to
    // be read.
    return ObdModuleImageDataSize(header, fileLength) != 0 && IsFirmMark2(header) && IsBuildTimeValid(header);
}

bool IsSwitchImageHeaderValid(QByteArrayView header, qint64 fileLength)
{
    // The length test must precede the reads below, which reach header byte 23.
    if (fileLength < MinSwitchHeaderLength || header.size() < SwitchDateOffset + 2 || !IsFirmMark3(header))
        return false;
    const quint8 id = At(header, SwitchIdOffset);
    return At(header, SwitchFormatOffset) == 1 && id != 0 && id == At(header, SwitchIdCopyOffset)
        && IsDateValid(At(header, SwitchDateOffset), At(header, SwitchDateOffset + 1));
}

bool CheckSwitchImageDigest(QByteArrayView image)
{
    if (image.size() < MinSwitchDigestLength)
        return false;
    // The file ends with the digest of everything before it.
    const qsizetype signedSize = image.size() - SwitchImageDigestSize;
    quint8 digest[TMessageDigest5::HashSize] = {};
    TMessageDigest5(image.data(), signedSize).FinalDigest(digest);
    return MyMemory::memeq(digest, image.data() + signedSize, SwitchImageDigestSize);
}

const MorvProgKey1_t_& GetProgKeyRecord(quint8 imageType)
{
    // Types 2 and 3 share a record, and an unlisted type gets the last one rather than an error.
    switch (imageType) {
    case 1:
        return MorvProgKey1[0];
    case 2:
    case 3:
        return MorvProgKey1[1];
    default:
        return MorvProgKey1[2];
    }
}

// Returns the number of bytes written, limited by the room in plain: a 1000-byte buffer takes at
// most 3 blocks, 768 bytes.
qsizetype DescrambleFirmImage(QByteArrayView image, std::span<quint8> plain)
{
    if (image.size() < FirmImageHeaderSize)
        return 0;
    const MorvProgKey1_t_& key = GetProgKeyRecord(At(image, ImageTypeOffset));
    const qint64 blocks
        = std::min<qint64>(qsizetype(plain.size()), FirmImagePayloadSize(image.size())) / FirmImageBlockSize;
    for (qint64 block = 0; block < blocks; ++block)
        DescrambleBlock(key, block, PayloadBlock(image, block), plain.data() + block * FirmImageBlockSize);
    return blocks * FirmImageBlockSize;
}

bool CheckFirmImage(QByteArrayView image, quint32* checkValue)
{
    const qint64 payloadSize = FirmImagePayloadSize(image.size());
    // Passing this also proves that the header bytes read below are present.
    if (payloadSize < FirmImageBlockSize)
        return false;
    const MorvProgKey1_t_& key = GetProgKeyRecord(At(image, ImageTypeOffset));
    const qint64 blocks = payloadSize / FirmImageBlockSize;
    quint32 sum = 0;
    quint8 check = 0;
    quint8 plain[FirmImageBlockSize];
    for (qint64 block = 0; block < blocks; ++block) {
        DescrambleBlock(key, block, PayloadBlock(image, block), plain);
        const bool last = block == blocks - 1;
        // The last four bytes hold the check value itself and are left out of both sums.
        const qsizetype summed = last ? FirmImageBlockSize - CheckValueSize : FirmImageBlockSize;
        for (qsizetype j = 0; j < summed; ++j) {
            sum += plain[j];
            check ^= plain[j];
        }
    }
    // `plain` now holds the last block, whose last 16 bytes the header copies.
    const bool trailerMatches = MyMemory::memeq(plain + FirmImageBlockSize - TrailerCopySize,
        image.data() + TrailerCopyOffset, TrailerCopySize);
    // The sum's low three bytes go on top in reverse order and the XOR takes the low byte: sum
    // 0x00012345 with check 0x5A gives 0x4523015A.
    const quint32 computed = (BitOrder::revbyte32(sum) & 0xFFFFFF00u) | check;
    // The computed value is handed out even when the check fails, but stays unset for an image
    // without a whole block.
    if (checkValue)
        *checkValue = computed;
    return trailerMatches && computed == qFromLittleEndian<quint32>(image.data() + CheckValueOffset);
}

} // namespace MorvDeviceDef
