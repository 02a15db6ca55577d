/*
 * Exercises the system services against real files, environment variables and embedded resources:
 * a machine id turned into a GUID, the documents folder, and pictures loaded by resource id. The
 * failure rule differs by group: the text functions return an empty string, the picture loaders
 * return false and keep the old picture, and the bitmap loader returns an empty bitmap rather than
 * null.
 */
#include "foundation/SystemServices.h"

#include "foundation/TObslugaZasobow.h"
#include "platform/vcl/TPicture.h"
#include "platform/vcl/TPngImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Embedded test pictures (tests/foundation/fixtures).
constexpr int Png4x3 = 60001;
constexpr int Jpeg5x2 = 60002;
constexpr int Bitmap6x4 = 60003;
constexpr int NotAPicture = 60004;
constexpr int Missing = 60099;

TEST(SystemServicesMachineGuid, ShapesTheMachineIdAsAGuid)
{
    // 32 hexadecimal digits, with or without a line end, are lowercased and cut 8-4-4-4-12.
    // Anything else gives an empty string instead of a partly shaped GUID.
    struct Case {
        QByteArray contents;
        QString guid;
    } cases[] = {
        { "0123456789ABCDEF0123456789abcdef\n", "01234567-89ab-cdef-0123-456789abcdef" },
        { "0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef" },
        { "0123456789abcdef0123456789abcde\n", "" },   // too short
        { "0123456789abcdef0123456789abcdefa\n", "" }, // too long
        { "0123456789abcdef0123456789abcdeg\n", "" },  // not hexadecimal
        { "", "" },
        { QByteArray(100000, 'a'), "" },
    };
    QTemporaryDir dir;
    QString path = dir.filePath("machine-id");
    for (const Case& c : cases) {
        QFile file(path);
        // The cases share one path, so Truncate is needed: without it a short text would keep the
        // tail of a longer one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        EXPECT_EQ(SystemServices::ReadMachineGuidFrom(path), c.guid) << c.contents.left(40).toStdString();
    }
    EXPECT_EQ(SystemServices::ReadMachineGuidFrom(dir.filePath("absent")), "");
    // The real file depends on the machine, so its check is conditional; 36 is the 32 digits plus
    // four dashes.
    if (QFile::exists("/etc/machine-id")) {
        EXPECT_EQ(SystemServices::ReadMachineGuid().size(), 36);
    }
}

TEST(SystemServicesFolders, DocumentsFolderFollowsTheUsersDirectories)
{
    QTemporaryDir config;
    QFile dirs(config.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty-test\"\n");
    dirs.close();
    // A null value means the variable was not set, which has to be restored by unsetting it rather
    // than by storing an empty text. No ASSERT follows until the restore, so a failed check cannot
    // skip it and leak the temporary folder into later tests.
    QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    EXPECT_EQ(SystemServices::GetDocumentsFolder(), QDir::homePath() + "/Dokumenty-test");
    // The extra bit 0x8000 does not change the answer, and the lookup must not create the folder
    // it names.
    EXPECT_EQ(SystemServices::GetSpecialFolderPath(SystemServices::CSIDL_PERSONAL | 0x8000),
        QDir::homePath() + "/Dokumenty-test");
    EXPECT_EQ(SystemServices::GetSpecialFolderPath(0x0999), "");
    EXPECT_FALSE(QDir(QDir::homePath() + "/Dokumenty-test").exists());

    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SystemServicesPictures, PngAndJpegLoadOnlyFromTheirOwnFormat)
{
    TPngImage png;
    EXPECT_TRUE(SystemServices::LoadPngResource(&png, Png4x3));
    // Width and height differ in each picture, so swapped dimensions would be noticed.
    EXPECT_EQ(png.Width(), 4);
    EXPECT_EQ(png.Height(), 3);
    EXPECT_FALSE(SystemServices::LoadPngResource(nullptr, Png4x3));
    EXPECT_FALSE(SystemServices::LoadPngResource(&png, Missing));
    EXPECT_FALSE(SystemServices::LoadPngResource(&png, Png4x3, 2));

    TPicture picture;
    // ASSERT here, because the lines below dereference the graphic.
    ASSERT_TRUE(SystemServices::LoadPngPicture(&picture, Png4x3));
    ASSERT_TRUE(picture.Graphic());
    EXPECT_EQ(picture.Graphic()->Width(), 4);

    // A PNG under the JPEG loader, a damaged item, a missing one: the picture keeps its PNG.
    for (int id : { Png4x3, NotAPicture, Missing }) {
        EXPECT_FALSE(SystemServices::LoadJpegPicture(&picture, id)) << id;
        EXPECT_EQ(picture.Graphic()->Width(), 4) << id;
    }
    EXPECT_FALSE(SystemServices::LoadPngPicture(&picture, Jpeg5x2));
    EXPECT_TRUE(SystemServices::LoadJpegPicture(&picture, Jpeg5x2));
    EXPECT_EQ(picture.Graphic()->Width(), 5);
    EXPECT_FALSE(SystemServices::LoadJpegPicture(nullptr, Jpeg5x2));
}

TEST(TObslugaZasobowBitmap, LoadsWithTransparencyOrStaysEmpty)
{
    TObslugaZasobow resources;
    std::unique_ptr<TBitmap> bitmap = resources.LoadBitmapResource(Bitmap6x4);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), 6);
    EXPECT_EQ(bitmap->Height(), 4);
    EXPECT_TRUE(bitmap->Transparent());

    // Callers have to ask Empty(), since a null check would not reveal a missing, damaged or
    // wrongly typed resource.
    for (int id : { Missing, NotAPicture, Png4x3 }) {
        bitmap = resources.LoadBitmapResource(id);
        ASSERT_TRUE(bitmap);
        EXPECT_TRUE(bitmap->Empty()) << id;
    }
}

} // namespace
