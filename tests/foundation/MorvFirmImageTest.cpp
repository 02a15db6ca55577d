/*
 * Tests the recognition, descrambling and integrity checks of controller, OBD module and switch
 * firmware images. FirmImageBuilder makes sound images, and the tests change single bytes, cut
 * them short or append to them to find where a check starts to refuse. A controller image is a
 * 32-byte header followed by scrambled 256-byte blocks, and header byte 15 selects the key record
 * that descrambles them. The header checks take the file's length apart from the bytes, so a
 * caller can pass just the head of a file.
 */
#include "foundation/MorvFirmImage.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/QtPrinters.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace MorvDeviceDef;
namespace B = FirmImageBuilder;

namespace {

// An exact-size heap copy, so that the sanitizer sees any read past the end.
std::vector<char> Exact(QByteArrayView bytes)
{
    return std::vector<char>(bytes.begin(), bytes.end());
}

// The view borrows the vector's memory, so the vector has to outlive it; the tests keep the copy
// in a named variable for that reason.
QByteArrayView View(const std::vector<char>& bytes)
{
    return QByteArrayView(bytes.data(), qsizetype(bytes.size()));
}

// The array comes in by value, so the caller's image stays as it was and one sound image can serve
// many rows. The offset must lie inside the array.
QByteArray WithByte(QByteArray bytes, qsizetype offset, quint8 value)
{
    bytes[offset] = char(value);
    return bytes;
}

} // namespace

TEST(MorvFirmImage, PayloadSizeKeepsWholeBlocksBelowTheBootArea)
{
    // The 32 header bytes come off first and the rest is cut to whole blocks: 40000 - 32 = 39968
    // holds 156 blocks, or 39936 bytes. The result then stays at 57344 (65536 - 8192) for the rows
    // from 57376 to 122911 and jumps to 122880 (131072 - 8192) once that much follows the header.
    // The last row needs 64-bit arithmetic.
    const struct {
        qint64 length, payload;
        // clang-format off
    } cases[] = {
        {-1, 0}, {0, 0}, {32, 0}, {33, 0}, {287, 0}, {288, 256}, {40000, 39936},
        {57375, 57088}, {57376, 57344}, {65536, 57344}, {69632, 57344},
        {122911, 57344}, {122912, 122880}, {131072, 122880}, {qint64(1) << 32, (qint64(1) << 32) - 8192},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(FirmImagePayloadSize(c.length), c.payload) << "length " << c.length;
}

TEST(MorvFirmImage, KindMarks)
{
    // The lengths are given explicitly because a mark may hold zero bytes, which would end a plain
    // C string early. The rows show that the OBD mark needs its full 14 bytes with zeros at the
    // end, while the switch panel mark takes zeros, spaces, or spaces and "0000" after the
    // version, but not "0001".
    const struct {
        QByteArrayView mark;
        bool obd, switchPanel;
        // clang-format off
    } cases[] = {
        {QByteArrayView("ImgObdLpg\0\0\0\0\0", 14), true, false},
        {QByteArrayView("ImgObdLpg\0\0\0\0", 13), false, false},
        {QByteArrayView("ImgObdLpg\0\0\0\0 ", 14), false, false},
        {QByteArrayView("LPGFW-1.00\0\0\0\0\0\0", 16), false, true},
        {QByteArrayView("LPGFW-1.00      ", 16), false, true},
        {QByteArrayView("LPGFW-1.00  0000", 16), false, true},
        {QByteArrayView("LPGFW-1.00  0001", 16), false, false},
        {QByteArrayView("LPGFW-1.01      ", 16), false, false},
        {QByteArrayView("LPGFX-1.00      ", 16), false, false},
        {QByteArrayView("LPGFW-1.00     ", 15), false, false},
        {QByteArrayView(), false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(IsFirmMark2(c.mark), c.obd) << c.mark.toByteArray().toStdString();
        EXPECT_EQ(IsFirmMark3(c.mark), c.switchPanel) << c.mark.toByteArray().toStdString();
    }
}

TEST(MorvFirmImage, ControllerHeaderLengthAndBuildTime)
{
    const QByteArray image = B::ControllerImage(B::SamplePayload(1), 1, 0);
    ASSERT_EQ(image.size(), 288);
    EXPECT_TRUE(IsFirmImageHeaderValid(image, 288));
    EXPECT_FALSE(IsFirmImageHeaderValid(image, 287));
    EXPECT_FALSE(IsFirmImageHeaderValid(image, -1));
    // The file list passes only the first 32 bytes with the file's length,
    // and nothing less than a whole header.
    EXPECT_TRUE(IsFirmImageHeaderValid(image.first(32), 288));
    // One byte less than a header, copied to its exact size: the check has to refuse it by its
    // length before reading a field at the end.
    const auto shortHeader = Exact(image.first(31));
    EXPECT_FALSE(IsFirmImageHeaderValid(View(shortHeader), 288));

    // Each row changes one byte of a header that is otherwise sound, so a refusal comes from that
    // field alone. Month and day start at 1, while hour 0 is valid; the rows stand on both sides
    // of the limits.
    const struct {
        int field; // month, day, hour, minute, second
        quint8 value;
        bool valid;
        // clang-format off
    } cases[] = {
        {0, 0, false}, {0, 1, true}, {0, 12, true}, {0, 13, false},
        {1, 0, false}, {1, 1, true}, {1, 31, true}, {1, 32, false},
        {2, 0, true}, {2, 23, true}, {2, 24, false},
        {3, 59, true}, {3, 60, false},
        {4, 59, true}, {4, 60, false}, {4, 255, false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(IsFirmImageHeaderValid(WithByte(image, B::BuildTimeOffset + c.field, c.value), 288), c.valid)
            << "field " << c.field << " value " << int(c.value);
}

TEST(MorvFirmImage, ControllerBrandMarks)
{
    // The index byte decides which mark the header must carry. Indexes 0, 10 and 255 accept a text
    // that is no mark, 1, 2 and 5 accept the same mark, and 4 accepts two different ones. The
    // comparison is case-sensitive, as the row ending in a capital E shows.
    const struct {
        quint8 index;
        QByteArrayView mark;
        bool valid;
    } cases[] = {
        { 0, "@no mark at all", true },
        { 1, "@BrenzalImgFile", true },
        { 2, "@BrenzalImgFile", true },
        { 5, "#BrenzalImgFile", true }, // the first byte is not compared
        { 5, "@BrenzalImgFilE", false },
        { 3, "@DULMAR ImgFile", true },
        { 3, "@BrenzalImgFile", false },
        { 4, "@OrviaNimbelImg", true },
        { 4, "@ KXW img File ", true },
        { 4, "@ QTR Img File ", false },
        { 6, "@ QTR Img File ", true },
        { 7, "@TOLVO Img File", true },
        { 8, "@ VBK Img File ", true },
        { 9, "@PELM Img File ", true },
        { 9, "@ VBK Img File ", false },
        { 10, "@no mark at all", true },
        { 255, "@no mark at all", true },
    };
    for (const auto& c : cases) {
        const QByteArray image = B::ControllerImage(B::SamplePayload(1), 1, c.index, c.mark);
        EXPECT_EQ(IsFirmImageHeaderValid(image, image.size()), c.valid)
            << "index " << int(c.index) << " mark " << c.mark.toByteArray().toStdString();
    }
}

TEST(MorvFirmImage, ProgKeyRecordByImageType)
{
    // Type 1 takes record 0, types 2 and 3 share record 1, and the other types tried, 0 among
    // them, fall to record 2.
    const struct {
        quint8 type;
        int record;
    } cases[] = { { 0, 2 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 15, 2 }, { 255, 2 } };
    // Addresses are compared, so the function must return a reference into the table and not a
    // copy with equal contents.
    for (const auto& c : cases)
        EXPECT_EQ(&GetProgKeyRecord(c.type), &MorvProgKey1[c.record]) << "type " << int(c.type);
}

// The key records are fixed for good: every image in the field depends on
// them. The digest of a descrambled payload that uses every block index of a
// record, with distinct bytes in each block, pins all four parts down.
TEST(MorvFirmImage, KeyRecordsNeverChange)
{
    // One type for each of the three key records: 1, 2 and 0 select records 0, 1 and 2.
    const struct {
        quint8 type;
        const char* md5;
    } cases[] = {
        { 1, "7062eadbc1f7fb9d9a09bdb8b38719f6" },
        { 2, "d2bff03f556f45364a8e47835421e2b1" },
        { 0, "ba333ff27baae3bac5209ae3119b365f" },
    };
    // 480 blocks are 122880 bytes, a size that FirmImagePayloadSize keeps whole; a count between
    // 224 and 480 would be cut to 224 and fail the size check below.
    constexpr int Blocks = 480;
    for (const auto& c : cases) {
        QByteArray image(32 + Blocks * 256, '\0');
        // Descrambling needs just the type byte from the header; the other header bytes stay zero,
        // which the header check would refuse.
        image[15] = char(c.type);
        // 37 is odd, so 256 steps of it give 256 different byte values within a block, and the 11
        // added per block shifts the pattern. Block 0 starts with 5 and 42, block 1 with 16.
        // Changing this formula changes the digests.
        for (int k = 0; k < Blocks * 256; ++k)
            image[32 + k] = char(k * 37 + k / 256 * 11 + 5);
        std::vector<quint8> plain(Blocks * 256);
        ASSERT_EQ(DescrambleFirmImage(image, plain), Blocks * 256);
        const QByteArray md5
            = QCryptographicHash::hash(QByteArrayView(plain.data(), qsizetype(plain.size())), QCryptographicHash::Md5);
        EXPECT_EQ(md5.toHex().toStdString(), c.md5) << "type " << int(c.type);
    }
}

TEST(MorvFirmImage, DescrambleUndoesScrambling)
{
    for (const quint8 type : { 1, 2, 9 }) {
        const QByteArray plain = B::SamplePayload(300); // block numbers wrap at 256
        // Scramble takes the header as well as the payload, so the type must be set before the
        // call.
        QByteArray header(32, '\0');
        header[15] = char(type);
        const QByteArray image = header + B::Scramble(header, plain);
        // Without this line a Scramble and a descrambler that both merely copied the bytes would
        // pass.
        EXPECT_NE(image.mid(32), plain);
        std::vector<quint8> out(plain.size());
        // The size rule applies here too: 300 blocks make an image of 76832 bytes, whose payload
        // counts as 57344. The expected bytes are therefore cut to that length before they are
        // compared.
        ASSERT_EQ(DescrambleFirmImage(image, out), FirmImagePayloadSize(image.size()));
        const QByteArrayView expected = QByteArrayView(plain).first(FirmImagePayloadSize(image.size()));
        EXPECT_EQ(QByteArrayView(out.data(), expected.size()), expected) << "type " << int(type);
    }
}

// Stored positions 11 and s (the block's swap position) trade places; the
// chain carries any change on to every later byte of the block, never back.
TEST(MorvFirmImage, DescrambleSwapsPosition11WithTheBlockSwapPosition)
{
    QByteArray image(32 + 256, '\0');
    image[15] = 1;
    const int swap = MorvProgKey1[0].SwapPosition[0];
    // If the swap position were 11, the exchange would leave the byte in place and the
    // expectations below could not tell a swap from none.
    ASSERT_NE(swap, 11) << "pick a block whose swap position is not 11";
    // Changes one stored byte and returns the first plain position that differs, after checking
    // that every position behind it differs too. A change that reaches nothing returns 256,
    // because the search stops at the block's end.
    const auto firstDifference = [&](int storedPosition) {
        std::vector<quint8> before(256), after(256);
        DescrambleFirmImage(image, before);
        DescrambleFirmImage(WithByte(image, 32 + storedPosition, 0x5A), after);
        int j = 0;
        while (j < 256 && before[j] == after[j])
            ++j;
        for (int k = j; k < 256; ++k)
            EXPECT_NE(before[k], after[k]) << "position " << k;
        return j;
    };
    // The byte stored at 11 belongs at the swap position, so its change first shows there, and the
    // other way round. Position 0 takes no part in the exchange.
    EXPECT_EQ(firstDifference(11), swap);
    EXPECT_EQ(firstDifference(swap), 11);
    EXPECT_EQ(firstDifference(0), 0);
}

TEST(MorvFirmImage, DescrambleWritesOnlyWholeBlocksThatFit)
{
    const QByteArray image = B::ControllerImage(B::SamplePayload(2), 1, 9); // 544 bytes
    // Both sizes limit the result, and it is cut to whole blocks: a 511-byte buffer has room for
    // one block of the two, and an image of 543 bytes, one short, holds just one as well. A buffer
    // of 255 bytes takes nothing.
    const struct {
        qsizetype imageSize, bufferSize, written;
        // clang-format off
    } cases[] = {
        {544, 600, 512}, {544, 511, 256}, {544, 255, 0}, {543, 600, 256}, {288, 600, 256}, {287, 600, 0}, {31, 600, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto stored = Exact(image.first(c.imageSize));
        // The filler shows writes behind the reported length; the loop below expects it untouched
        // from there to the end of the buffer.
        std::vector<quint8> plain(c.bufferSize, 0xEE);
        EXPECT_EQ(DescrambleFirmImage(View(stored), plain), c.written) << c.imageSize << " into " << c.bufferSize;
        for (qsizetype i = c.written; i < c.bufferSize; ++i)
            ASSERT_EQ(plain[i], 0xEE) << "byte " << i;
    }
}

TEST(MorvFirmImage, CheckAcceptsASoundImageAndReportsItsCheckValue)
{
    // The extra bytes must not add up to a payload of another size: 255 of them stay below a
    // block, and 224 blocks in a file of 69632 bytes still count as 57344. In the rows without
    // extra bytes the file length equals 32 + 256 * blocks.
    const struct {
        int blocks;
        quint8 type;
        qsizetype fileLength; // bytes after the payload are not part of it
        // clang-format off
    } cases[] = {
        {1, 1, 288}, {2, 2, 544 + 255}, {3, 0, 800}, {224, 3, 57376}, {224, 4, 69632}, {480, 9, 131072},
    };
    // clang-format on
    for (const auto& c : cases) {
        QByteArray image = B::ControllerImage(B::SamplePayload(c.blocks), c.type, 9);
        image.append(QByteArray(c.fileLength - image.size(), '\x77'));
        quint32 value = 0;
        EXPECT_TRUE(CheckFirmImage(image, &value)) << c.blocks << " blocks";
        // The value handed back must be the one stored in the header, low byte first, whatever the
        // byte order of the machine.
        EXPECT_EQ(value, qFromLittleEndian<quint32>(image.data() + B::CheckValueOffset)) << c.blocks << " blocks";
    }
}

// A changed stored byte flips the same bits in its plain byte and in every
// later plain byte of its block. The check catches every change in the header
// copy and the last block (through the copy) and every change that reaches an
// odd number of bytes (through the check byte); an even number of flips can
// cancel out in both the sum and the check byte, which the format cannot help.
TEST(MorvFirmImage, CheckRejectsChangedBytes)
{
    const QByteArray image = B::ControllerImage(B::SamplePayload(3), 2, 9); // payload 32..799
    // Collects the offsets at which a change is sure to be noticed: the second half of the header,
    // the last block, and selected positions of the two blocks before it.
    std::vector<qsizetype> offsets;
    for (qsizetype offset = 16; offset < 32; ++offset)
        offsets.push_back(offset);
    for (qsizetype offset = 32 + 2 * 256; offset < image.size(); ++offset)
        offsets.push_back(offset);
    // A change at position p reaches the 256 - p bytes from there to the block's end, which is an
    // odd number for odd p: 255 bytes from position 1, one byte from position 255. Position 11 and
    // the swap position are left out because their bytes land elsewhere, possibly at an even
    // position.
    for (int block = 0; block < 2; ++block)
        for (int position = 1; position < 256; position += 2)
            if (position != 11 && position != GetProgKeyRecord(2).SwapPosition[block])
                offsets.push_back(32 + block * 256 + position);
    for (const qsizetype offset : offsets) {
        // The flips cover the lowest bit, the highest bit and the whole byte.
        for (const quint8 flip : { 0x01, 0x80, 0xFF }) {
            QByteArray changed = image;
            changed[offset] = char(changed[offset] ^ flip);
            ASSERT_FALSE(CheckFirmImage(changed)) << "offset " << offset << " flip " << int(flip);
        }
    }
    // The type byte alone changes from 2 to 1, so the payload is descrambled with record 0 instead
    // of record 1.
    EXPECT_FALSE(CheckFirmImage(WithByte(image, 15, 1))) << "descrambled with another record";
}

TEST(MorvFirmImage, CheckRejectsTruncatedAndExtendedImagesWhole)
{
    const QByteArray image = B::ControllerImage(B::SamplePayload(2), 1, 9); // 544 bytes
    for (const qsizetype size : { 0, 1, 31, 32, 287, 288, 543 }) {
        const auto truncated = Exact(image.first(size));
        // A recognisable start value shows whether the check wrote a result. Below 288 bytes there
        // is no whole block and it must stay; at 288 and 543 one block is there, so nothing is
        // demanded of the value.
        quint32 value = 0xDEADBEEF;
        EXPECT_FALSE(CheckFirmImage(View(truncated), &value)) << size << " bytes";
        if (size < 288) {
            EXPECT_EQ(value, 0xDEADBEEF) << "nothing computed from " << size << " bytes";
        }
    }
    // A further whole block counts as payload, unlike the shorter tails accepted above: 800 bytes
    // give three blocks instead of two, so the check works on other data than the header
    // describes.
    EXPECT_FALSE(CheckFirmImage(image + QByteArray(256, '\0'))) << "one more block";
    EXPECT_FALSE(CheckFirmImage(image + image.mid(32))) << "payload twice";
}

TEST(MorvFirmImage, ObdModuleSizes)
{
    // Mode 1 has a fixed block of 256 bytes whatever the header field says, mode 0 has no block
    // size, and modes 2 and 7 take the field. The data size is block size times count, so 512 * 3
    // = 1536. A product of 0 makes the header invalid.
    const struct {
        quint8 mode;
        quint16 headerBlockSize;
        quint8 count;
        quint32 blockSize, dataSize;
        // clang-format off
    } cases[] = {
        {0, 512, 200, 0, 0}, {1, 512, 200, 256, 51200}, {2, 512, 3, 512, 1536},
        {7, 100, 3, 100, 300}, {2, 0, 5, 0, 0}, {1, 0, 0, 256, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const QByteArray image = B::ObdModuleImage(c.mode, c.headerBlockSize, c.count);
        EXPECT_EQ(ObdModuleImageBlockSize(image, c.mode), c.blockSize) << "mode " << int(c.mode);
        EXPECT_EQ(ObdModuleImageDataSize(image, image.size()), c.dataSize) << "mode " << int(c.mode);
        EXPECT_EQ(IsObdModuleImageHeaderValid(image, image.size()), c.dataSize != 0) << "mode " << int(c.mode);
    }
    EXPECT_EQ(ObdModuleImageBlockSize(QByteArrayView("ImgObdLpg", 9), 2), 0u) << "no block size field";
}

TEST(MorvFirmImage, ObdModuleHeaderRejectsTruncatedFilesAndBadFields)
{
    // 200 blocks of 256 bytes are 51200, and with the 32 header bytes the file is 51232 long. That
    // is the shortest length accepted for this header; 51231 is refused.
    const QByteArray image = B::ObdModuleImage(1, 0, 200); // 51,232 bytes
    EXPECT_TRUE(IsObdModuleImageHeaderValid(image.first(32), 51232));
    EXPECT_TRUE(IsObdModuleImageHeaderValid(image.first(32), 60000)) << "bytes after the data are not sent";
    // A header that promises more data than the file holds would send
    // whatever lies beyond the file's end.
    EXPECT_EQ(ObdModuleImageDataSize(image.first(32), 51231), 0u);
    EXPECT_FALSE(IsObdModuleImageHeaderValid(image.first(32), 51231));
    EXPECT_FALSE(IsObdModuleImageHeaderValid(image.first(32), 31));
    const auto shortHeader = Exact(image.first(31));
    EXPECT_FALSE(IsObdModuleImageHeaderValid(View(shortHeader), 51232));

    // Offsets 0 and 13 are the ends of the mark, and 23 to 27 hold month, day, hour, minute and
    // second with the same limits as in a controller image. Offset 30 is not checked, so 0xFF
    // passes there.
    const struct {
        qsizetype offset;
        quint8 value;
        bool valid;
        // clang-format off
    } cases[] = {
        {0, 'i', false}, {13, ' ', false}, {23, 0, false}, {23, 13, false}, {24, 0, false}, {24, 32, false},
        {25, 24, false}, {26, 60, false}, {27, 60, false}, {27, 59, true}, {30, 0xFF, true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(IsObdModuleImageHeaderValid(WithByte(image.first(32), c.offset, c.value), image.size()), c.valid)
            << "offset " << c.offset << " value " << int(c.value);
}

TEST(MorvFirmImage, SwitchImageHeaderAndDigest)
{
    // The two checks have different lower limits: the digest is accepted from a file of 75 bytes,
    // while the header check wants at least 76.
    const QByteArray at75 = B::SwitchImage(75);
    EXPECT_TRUE(CheckSwitchImageDigest(at75));
    EXPECT_FALSE(IsSwitchImageHeaderValid(at75, 75));
    const QByteArray at76 = B::SwitchImage(76);
    EXPECT_TRUE(CheckSwitchImageDigest(at76));
    EXPECT_TRUE(IsSwitchImageHeaderValid(at76, 76));
    EXPECT_TRUE(IsSwitchImageHeaderValid(at76.first(59), 76)) << "the lists pass the 59-byte head";
    const auto shortHead = Exact(at76.first(23));
    EXPECT_FALSE(IsSwitchImageHeaderValid(View(shortHead), 76));

    // The version field is ten characters wide, so both forms are passed with that length.
    for (const char* version : { "1.00      ", "1.00  0000" })
        EXPECT_TRUE(IsSwitchImageHeaderValid(B::SwitchImage(80, QByteArrayView(version, 10)), 80)) << version;

    // Each row breaks or moves one byte of a sound head. Offsets 22 and 23 are month and day,
    // tried at and beyond their limits; offsets 5 and 10 belong to the mark and its padding.
    const struct {
        qsizetype offset;
        quint8 value;
        bool valid;
        // clang-format off
    } cases[] = {
        {20, 0, false}, {20, 2, false}, {16, 0x22, false}, {18, 0x22, false}, {22, 0, false}, {22, 13, false},
        {23, 0, false}, {23, 32, false}, {22, 12, true}, {23, 31, true}, {5, '_', false}, {10, '1', false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(IsSwitchImageHeaderValid(WithByte(at76, c.offset, c.value), 76), c.valid)
            << "offset " << c.offset << " value " << int(c.value);
    // Changing offset 16 or 18 alone was refused above. Here both become zero together, so they
    // still agree with each other and the zero itself has to be the reason.
    QByteArray noId = WithByte(WithByte(at76, 16, 0), 18, 0);
    EXPECT_FALSE(IsSwitchImageHeaderValid(noId, 76)) << "identifier 0";
}

TEST(MorvFirmImage, SwitchDigestRejectsAnyChangeAndShortFiles)
{
    const QByteArray image = B::SwitchImage(96);
    // A single flipped bit must be noticed at the first and last byte and on both sides of offsets
    // 59 and 80.
    for (const qsizetype offset : { 0, 16, 58, 59, 79, 80, 95 })
        EXPECT_FALSE(CheckSwitchImageDigest(WithByte(image, offset, quint8(image[offset]) ^ 0x10))) << offset;
    for (const qsizetype size : { 0, 16, 74, 95 }) {
        const auto truncated = Exact(image.first(size));
        EXPECT_FALSE(CheckSwitchImageDigest(View(truncated))) << size << " bytes";
    }
    // 74 bytes is one less than the shortest file accepted, again as an exact copy so that a read
    // past its end is seen.
    const auto at74 = Exact(B::SwitchImage(75).first(74));
    EXPECT_FALSE(CheckSwitchImageDigest(View(at74)));
}

// Writes the fuzzer's seed corpus of sound images; run by hand when the image
// formats change:
//   PELM_SEED_FOLDER=fuzz/corpus/firmware_image test_foundation
//     --gtest_also_run_disabled_tests --gtest_filter='*WriteSeedCorpus'
// (one command line).
TEST(MorvFirmImage, DISABLED_WriteSeedCorpus)
{
    // An unset variable reads as an empty string, and the assertion then ends the test before
    // anything is written. The DISABLED_ prefix keeps it out of normal runs.
    const QString folder = qEnvironmentVariable("PELM_SEED_FOLDER");
    ASSERT_FALSE(folder.isEmpty()) << "set PELM_SEED_FOLDER";
    B::WriteSeedCorpus(folder);
}
