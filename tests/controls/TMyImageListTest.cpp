// Frame image lists cut from a generated 32 x 96 picture: three bands of
// red, green and blue, each with a transparent left half.
#include "controls/TMyImageList.h"
#include "platform/vcl/EIntOverflow.h"
#include "platform/vcl/LastError.h"
#include "platform/vcl/TCanvas.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Vcl::Morvctrls;

namespace {

// Indexed by band from the top. SetUp paints with these colours and the tests compare against
// them, so image i of a three-band cut must show Bands[i].
const QRgb Bands[] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) };

// Every test starts with its own temporary folder, a freshly written frames.png and an empty 16 x
// 16 list, so a test can load, damage or refill without touching the others.
class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QImage picture(32, 96, QImage::Format_ARGB32);
        // Only x 16..31 is painted afterwards, so the left half keeps alpha 0. PNG stores the
        // alpha, and the tests rely on it surviving the load.
        picture.fill(Qt::transparent);
        for (int band = 0; band < 3; ++band)
            for (int y = band * 32; y < band * 32 + 32; ++y)
                for (int x = 16; x < 32; ++x)
                    picture.setPixel(x, y, Bands[band]);
        ASSERT_TRUE(picture.save(Path("frames.png"), "PNG"));
        // Half the size of a 32 x 32 band, so cutting also scales: the border between clear and
        // coloured moves from x 16 to x 8. That is why the tests probe x 2 for clear and x 13 for
        // colour.
        list.SetSize(16, 16);
    }

    QString Path(const char* Name) const { return folder.filePath(QString::fromLatin1(Name)); }

    // The list's image Index drawn into a 64 x 64 rectangle at (8, 8) of a
    // white 80 x 80 picture.
    QImage Drawn(int Index)
    {
        QImage target(80, 80, QImage::Format_ARGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        TCanvas canvas;
        canvas.SetHandle(&painter);
        // The rectangle's right and bottom edges are exclusive, so it covers pixels 8..71. A band
        // stretched to 64 pixels is doubled, which puts its coloured half at x 40..71.
        list.Draw(&canvas, TRect{ 8, 8, 72, 72 }, Index, true);
        return target;
    }

    QTemporaryDir folder;
    TMyImageList list{ nullptr };
};

TEST_F(ImageListTest, CutsOneImagePerBand)
{
    ASSERT_TRUE(list.LoadFromFile(Path("frames.png"), 3));
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage image = list.Image(i).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(image.pixel(2, 8)), 0) << i;
        EXPECT_EQ(image.pixel(13, 8), Bands[i]) << i;
    }
    // No count, or more than the picture has lines: the whole picture.
    for (unsigned count : { 0u, 97u }) {
        ASSERT_TRUE(list.LoadFromFile(Path("frames.png"), count));
        ASSERT_EQ(list.Count(), 1);
        const QImage image = list.Image(0).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.pixel(13, 1), Bands[0]);
        EXPECT_EQ(image.pixel(13, 14), Bands[2]);
    }
}

TEST_F(ImageListTest, DrawsFromTheSourceOrCentredAtItsOwnSize)
{
    ASSERT_TRUE(list.LoadFromFile(Path("frames.png"), 3));
    // From the source: the band fills the 64 x 64 rectangle.
    QImage drawn = Drawn(1);
    // The first two points lie near the top and bottom edges of the stretched band's coloured
    // half. The point at x 20 is in its clear half and x 75 is right of the rectangle, so both
    // stay white.
    EXPECT_EQ(drawn.pixel(70, 10), Bands[1]);
    EXPECT_EQ(drawn.pixel(42, 70), Bands[1]);
    EXPECT_EQ(drawn.pixel(20, 40), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(75, 40), qRgb(255, 255, 255));
    // Without Transparent: the 16 x 16 image centred at (32, 32).
    list.SetTransparent(false);
    // The image's corner is at 8 + (64 - 16) / 2 = 32, so it covers 32..47 both ways, coloured
    // from x 40. The points at x 49 and y 30 are just outside it, though the stretched band would
    // have coloured them.
    drawn = Drawn(1);
    EXPECT_EQ(drawn.pixel(45, 40), Bands[1]);
    EXPECT_EQ(drawn.pixel(49, 40), qRgb(255, 255, 255));
    EXPECT_EQ(drawn.pixel(45, 30), qRgb(255, 255, 255));
    // Far out of range: nothing.
    for (int index : { -5, 3, 1 << 30 })
        EXPECT_EQ(Drawn(index).pixel(40, 40), qRgb(255, 255, 255)) << index;
}

TEST_F(ImageListTest, BadPicturesLeaveTheListAsItWas)
{
    ASSERT_TRUE(list.LoadFromFile(Path("frames.png"), 3));
    QFile whole(Path("frames.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The file object closes when the lambda returns, so the data is on disk before the list tries
    // to load it.
    auto write = [this](const char* Name, const QByteArray& Data) {
        QFile file(Path(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Data);
    };
    write("truncated.png", bytes.left(bytes.size() / 2));
    QByteArray damaged = bytes;
    // In a PNG, bytes 20..27 hold the height, bit depth, colour type, compression and filter
    // method. The signature before them stays intact, so the format is still recognised and
    // decoding fails. The text file has no signature and gives the other code, 618.
    damaged.replace(20, 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
    write("damaged.png", damaged);
    write("text.png", "not a picture at all");

    struct {
        const char* name;
        std::uint32_t error;
    } cases[] = {
        { "missing.png", 2 },
        { "truncated.png", 0x80548212 },
        { "damaged.png", 0x80548212 },
        { "text.png", 618 },
    };
    for (const auto& c : cases) {
        // Cleared before each load, so a code left by the case before cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(list.LoadFromFile(Path(c.name), 3)) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        EXPECT_EQ(list.Count(), 3) << c.name;
    }
    SetLastError(0);
    EXPECT_FALSE(list.LoadFromResource("no such picture", RcData::RT_RCDATA, 3));
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(list.Count(), 3);
}

// While the list is locked a load reports nothing, and the matching EndUpdate reports it as one
// change. One more EndUpdate without a BeginUpdate must throw.
TEST_F(ImageListTest, LockCountIsBalanced)
{
    int changes = 0;
    struct Counter {
        int* changes;
        void Count(TObject*) { ++*changes; }
    } counter{ &changes };
    list.OnChange = TNotifyEvent(&counter, &Counter::Count);
    list.BeginUpdate();
    ASSERT_TRUE(list.LoadFromFile(Path("frames.png"), 3));
    EXPECT_EQ(changes, 0);
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    // Unlocked, a rebuild is one change, so that its holders repaint.
    ASSERT_TRUE(list.LoadFromFile(Path("frames.png"), 2));
    EXPECT_EQ(changes, 2);
    try {
        list.EndUpdate();
        FAIL() << "an unbalanced EndUpdate passed";
    } catch (const EIntOverflow& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("TMyImageList.EndUpdate LockCount overflowed"));
    }
}

// The codes are the ones LoadFromFile leaves in the last error: 2, 618 and 0x80548212 also appear
// in the bad-picture test. A status outside the table, such as 99, gets a general failure code.
TEST(TMyImageListStatus, MapsDecoderStatusesToErrorCodes)
{
    struct {
        Gdiplus::Status status;
        std::uint32_t code;
    } cases[] = {
        { Gdiplus::Ok, 0 },
        { Gdiplus::GenericError, 0x80548212 },
        { Gdiplus::OutOfMemory, 14 },
        { Gdiplus::FileNotFound, 2 },
        { Gdiplus::UnknownImageFormat, 618 },
        { Gdiplus::PropertyNotSupported, 50 },
        { static_cast<Gdiplus::Status>(99), 0x80004005 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMyImageList::GDIPlusStatusToResult(c.status), c.code) << int(c.status);
    // Win32Error has no code of its own: the result is whatever the last error holds, so it must
    // be set right before the call.
    SetLastError(1234);
    EXPECT_EQ(TMyImageList::GDIPlusStatusToResult(Gdiplus::Win32Error), 1234u);
    // ILD_PRESERVEALPHA is present in both results; the drawing style and image type only add
    // their bits to it.
    EXPECT_EQ(TMyImageList::NativeDrawingStyle(dsFocus, itMask), ILD_PRESERVEALPHA | ILD_MASK | ILD_FOCUS);
    EXPECT_EQ(TMyImageList::NativeDrawingStyle(dsNormal, itImage), ILD_PRESERVEALPHA);
}

} // namespace
