// An image list takes a picture file at once and reads it, scaled to the
// list's size, only when the picture is first asked for.
#include "platform/vcl/TCustomImageList.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WritePicture(const QString& Path, QColor Colour)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Colour);
    ASSERT_TRUE(picture.save(Path, "PNG"));
}

TEST(TCustomImageList, AFileIsReadScaledWhenItsPictureIsFirstAskedFor)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("0.png"));
    WritePicture(path, Qt::red);
    TCustomImageList list(nullptr);
    list.SetSize(8, 8);
    EXPECT_EQ(list.AddFile(path), 0);
    EXPECT_EQ(list.AddFile(folder.filePath(QStringLiteral("1.png"))), -1) << "no such file";
    EXPECT_EQ(list.Count(), 1);

    WritePicture(path, Qt::blue);
    const QImage first = list.Image(0);
    EXPECT_EQ(first.size(), QSize(8, 8));
    EXPECT_EQ(first.pixel(7, 7), QColor(Qt::blue).rgba()) << "read when asked for, not when added";
    WritePicture(path, Qt::green);
    EXPECT_EQ(list.Image(0), first) << "read once, then kept";
}

} // namespace
