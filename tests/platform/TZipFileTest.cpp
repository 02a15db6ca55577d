/*
 * Checks reading zip archives with TZipFile: listing, pattern matching, damage and AES encryption.
 * Archives come from libzip in memory, from the embedded resources, from TZipWriter and from the
 * 7-Zip tool. The damage tests first read the sound archive, then change or cut copies of it and
 * expect EZipError, so a failure can be put down to the damage alone.
 */
#include "platform/zip/TZipFile.h"

#include "platform/rcdata/RcData.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipWriter.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// A zip archive made in memory with the given members.
QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& Members)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // Closing the archive gives up its reference to the buffer; this extra one keeps the finished
    // bytes readable afterwards, until zip_source_free below.
    zip_source_keep(buffer);
    for (const auto& [name, data] : Members) {
        // The last argument, 0, leaves the data with the caller: libzip reads it when the archive
        // is closed, so Members must live until then.
        zip_source_t* member = zip_source_buffer(archive, data.constData(), data.size(), 0);
        zip_file_add(archive, name.toUtf8().constData(), member, 0);
    }
    zip_close(archive);
    zip_source_open(buffer);
    // The size is found by seeking to the end and asking for the position; the second seek goes
    // back so that the read starts at the first byte.
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    QByteArray bytes(size, Qt::Uninitialized);
    zip_source_read(buffer, bytes.data(), size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

TEST(TZipFile, ExtractsTheFirstMemberMatchingThePattern)
{
    QByteArray text(5000, 'x');
    TZipFile zip(MakeZip({ { "readme", "no dot" }, { "Russian.lng", text }, { "other.txt", "b" } }));
    EXPECT_EQ(zip.FileNames(), (QStringList{ "readme", "Russian.lng", "other.txt" }));
    // The pattern needs a dot, so "readme" is passed over although it comes first.
    EXPECT_EQ(zip.ExtractFirst("*.*"), text);
    // Capitals in the pattern still match "other.txt".
    EXPECT_EQ(zip.ExtractFirst("*.TXT"), "b");
    EXPECT_THROW(zip.ExtractFirst("*.png"), EZipError);
    // Three members have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(zip.Extract(3), EZipError);
}

TEST(TZipFile, DamagedArchivesRaiseAClearError)
{
    // The embedded Russian file: deflated, so a flipped byte breaks its data.
    std::optional<QByteArray> good = RcData::Load(3);
    ASSERT_TRUE(good);
    ASSERT_NO_THROW(TZipFile(*good).ExtractFirst("*.*"));

    QByteArray flipped = *good;
    flipped[60] = char(flipped[60] ^ 0x5A);
    QByteArray flippedSize = *good; // the stated size (local header, offset 22)
    flippedSize[22] = char(flippedSize[22] ^ 0x01);

    // An empty buffer opens as an archive without members; the rest fail to open or to inflate.
    for (const QByteArray& bad : { QByteArray(), QByteArray("PK\x03\x04 just a header"), good->left(good->size() / 2),
             good->left(good->size() - 1), QByteArray(1000, '\0'), flipped, flippedSize }) {
        // Opening and extracting share one try, since damage may show at either step. An exception
        // of another type is not caught here and fails the test.
        try {
            TZipFile(bad).ExtractFirst("*.*");
            ADD_FAILURE() << "damaged archive of " << bad.size() << " bytes was read";
        } catch (const EZipError& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

// Where the only member's stored data (salt, verifier, encrypted data,
// authentication code) lies in the archive, and how long it is.
std::pair<qsizetype, qsizetype> StoredData(const QByteArray& Archive)
{
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended before they are joined,
    // low byte first.
    const auto le16 = [&](int At) { return quint8(Archive[At]) | quint8(Archive[At + 1]) << 8; };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(Archive.constData(), Archive.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_stat_t stat;
    zip_stat_index(zip, 0, 0, &stat);
    // This also releases the source, which the archive took over when it was opened; stat keeps
    // its own copy of the size.
    zip_discard(zip);
    zip_error_fini(&error);
    // The local header is 30 fixed bytes, then the name and the extra field, whose lengths stand
    // at offsets 26 and 28. A 1-byte name with an 11-byte extra field puts the data at 42. This
    // holds for a member that starts the archive.
    return { 30 + le16(26) + le16(28), static_cast<qsizetype>(stat.comp_size) };
}

TEST(TZipFile, AesMembersAreTakenOnlyWhenTheirAuthenticationCodeHolds)
{
    const QByteArray password = "a password";
    QByteArray member(8192, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(member.data()), member.size() / 4);

    // Ours (libzip: CRC kept) and 7-Zip's (random data stored, CRC 0).
    TZipWriter writer;
    writer.SetPassword(password);
    writer.Add("m", member, QDateTime(QDate(2024, 1, 31), QTime(12, 0)));
    std::vector<std::pair<const char*, QByteArray>> archives = { { "libzip", writer.Finish() } };
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    QTemporaryDir dir;
    if (!sevenZip.isEmpty()) {
        QFile file(dir.filePath("m"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(member);
        file.close();
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(sevenZip, { "a", "-tzip", "-mem=AES256", "-p" + QString::fromLatin1(password), "s.zip", "m" });
        ASSERT_TRUE(tool.waitForFinished(60000));
        QFile made(dir.filePath("s.zip"));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        archives.emplace_back("7-Zip", made.readAll());
    } else {
        ADD_FAILURE() << "7zz is not installed";
    }

    for (const auto& [maker, archive] : archives) {
        TZipFile sound(archive);
        sound.SetPassword(password);
        EXPECT_EQ(sound.Extract(0), member) << maker;

        // A member stored without compression takes 16 bytes of salt, 2 of verifier, 8192 of data
        // and 10 of code, 8220 in all. The encrypted bytes then run from 18 to 8209, which is
        // length - 11.
        const auto [at, length] = StoredData(archive);
        // Salt, verifier, the first, a middle and the last encrypted byte, the code.
        for (const qsizetype offset : { qsizetype(0), qsizetype(15), qsizetype(16), qsizetype(18), length / 2,
                 length - 11, length - 10, length - 1 }) {
            QByteArray flipped = archive;
            flipped[at + offset] = char(flipped[at + offset] ^ 0x01);
            TZipFile zip(flipped);
            zip.SetPassword(password);
            EXPECT_THROW(zip.Extract(0), EZipError) << maker << ", byte " << offset << " of " << length;
        }
    }
}

} // namespace
