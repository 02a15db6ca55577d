#include "platform/zip/TZipFile.h"

#include "platform/rcdata/RcData.h"
#include "platform/zip/EZipError.h"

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
    zip_source_keep(buffer);
    for (const auto& [name, data] : Members) {
        zip_source_t* member = zip_source_buffer(archive, data.constData(), data.size(), 0);
        zip_file_add(archive, name.toUtf8().constData(), member, 0);
    }
    zip_close(archive);
    zip_source_open(buffer);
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
    EXPECT_EQ(zip.ExtractFirst("*.*"), text);
    EXPECT_EQ(zip.ExtractFirst("*.TXT"), "b");
    EXPECT_THROW(zip.ExtractFirst("*.png"), EZipError);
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
        try {
            TZipFile(bad).ExtractFirst("*.*");
            ADD_FAILURE() << "damaged archive of " << bad.size() << " bytes was read";
        } catch (const EZipError& e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

} // namespace
