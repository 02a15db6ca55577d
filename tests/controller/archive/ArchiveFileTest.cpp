/*
 * Builds settings and recording archives in memory, reads them back and checks what survives, what
 * counts as absent and what is refused at which stage. One set of helpers makes repeatable section
 * data and packs it, either through ArchiveFile::Write or as a hand-made zip whose members,
 * password and header can be wrong on purpose. Writing takes the size row of one layout, while
 * reading takes the whole table, since the layout is known only from the archive's header. Further
 * tests save to disk under a file-size limit and exchange archives with the 7-Zip program where it
 * is installed.
 */
#include "controller/archive/ArchiveFile.h"

#include "controller/TSterownik.h"

#include "controller/archive/ArchivePassword.h"
#include "controller/archive/EArchiveError.h"
#include "platform/zip/EZipError.h"
#include "platform/zip/TZipFile.h"
#include "platform/zip/TZipWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace ArchiveFormat;

namespace {

// The section sizes per layout, as the model holds them.
const TSectionSizeTable& Table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and all tests share one model.
    static const TSterownik model{ TControllerEventHandler() };
    return model.Archives().ArchiveLayout;
}

// The same size and seed give the same bytes, so a test can call this again for the expected value
// instead of keeping a copy. A shorter result is also the beginning of a longer one with the same
// seed.
QByteArray Pattern(qsizetype Size, int Seed)
{
    QByteArray bytes(Size, Qt::Uninitialized);
    // The shifts below would turn a zero state into zeros for ever; the small seeds used here keep
    // it nonzero.
    std::uint32_t x = 2463534242u + Seed;
    for (char& b : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = char(x % 7 == 0 ? x : 0); // some structure, so deflate has work
    }
    return bytes;
}

// Each section and binary member has its own seed, so data that lands in the wrong place shows up
// as a difference. The recording is 384000 bytes, well under the 10 MiB at which reading cuts it.
TArchiveContent FullContent()
{
    TArchiveContent content;
    // Sections are numbered from 1 to SectionCount inclusive; SizeEntry turns the number into the
    // column of the layout's size row.
    for (int n = 1; n <= SectionCount; ++n)
        content.Sections[n] = Pattern(Table()[6][SizeEntry(n)], n);
    content.Recording = Pattern(128 * 3000, 100);
    content.ObdScanner = Pattern(ObdScannerSize, 101);
    content.OperatingLog = QByteArray("12;3.500\r\n-3;0.100\r\n");
    content.ObdModuleInfo = Pattern(320, 102);
    return content;
}

// The second is even because the zip format's DOS time field counts in steps of two; the 7-Zip
// test expects to see exactly this time.
const QDateTime Stamp(QDate(2024, 1, 31), QTime(15, 45, 2));

// An archive of the given members, each encrypted with the password unless it is empty.
QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& Members, const QByteArray& Password)
{
    TZipWriter zip;
    // The password holds for members added after it, so it has to be set before the loop.
    zip.SetPassword(Password);
    for (const auto& [name, data] : Members)
        zip.Add(name, data, Stamp);
    return zip.Finish();
}

// Gives the stage of the refusal. If the archive reads after all, the failure is recorded and
// WriteFailed comes back, which no caller expects, so the comparison fails too and names the case.
EArchiveError::TStage FailureOf(const QByteArray& Archive, std::int32_t Kind = SettingsKind)
{
    try {
        ArchiveFile::Read(Archive, Kind, Table());
    } catch (const EArchiveError& error) {
        EXPECT_FALSE(error.Message().isEmpty());
        return error.Stage();
    }
    ADD_FAILURE() << "read without error";
    return EArchiveError::WriteFailed;
}

// Empty when the program is not on the search path; the caller then skips its test.
QString SevenZip()
{
    return QStandardPaths::findExecutable(QStringLiteral("7zz"));
}

// The arguments go to the program as a list without a shell, so paths and the password need no
// quoting. Standard error follows standard output in the result, so a failed check can print both.
QByteArray RunTool(const QString& Program, const QStringList& Arguments, int* Exit = nullptr)
{
    QProcess process;
    process.start(Program, Arguments);
    process.waitForFinished(60000);
    if (Exit)
        *Exit = process.exitCode();
    return process.readAllStandardOutput() + process.readAllStandardError();
}

} // namespace

TEST(ArchiveFile, WritesTheMembersInOrderEncryptedAndReadsThemBack)
{
    const TArchiveContent content = FullContent();
    const QByteArray archive = ArchiveFile::Write(content, Table()[6], Stamp);

    TZipFile zip(archive);
    EXPECT_EQ(zip.FileNames(),
        (QStringList{ "header", "set", "scope", "morvobdscanner", "rsp", "morvobdscannerInfo" }));
    for (qint64 i = 0; i < 6; ++i)
        EXPECT_TRUE(zip.IsAes256(i));
    EXPECT_THROW(zip.Extract(1), EZipError); // no password, no content
    zip.SetPassword(ArchivePassword().toLatin1());
    EXPECT_EQ(zip.Extract(0), Header(6));
    // 13952 bytes is the sum of all section sizes in layout 6; the tests below use it as the exact
    // length of a valid "set".
    EXPECT_EQ(zip.Extract(1).size(), 13952);

    const TArchiveContent back = ArchiveFile::Read(archive, RecordingKind, Table());
    EXPECT_EQ(back.Version, 6);
    for (int n = 1; n <= SectionCount; ++n)
        EXPECT_EQ(back.Sections[n], content.Sections[n]) << "section " << n;
    EXPECT_EQ(back.Recording, content.Recording);
    EXPECT_EQ(back.ObdScanner, content.ObdScanner);
    EXPECT_EQ(back.OperatingLog, content.OperatingLog);
    EXPECT_EQ(back.ObdModuleInfo, content.ObdModuleInfo);

    // A settings file has no recording; read as one, a recording file's is left alone.
    TArchiveContent settings = content;
    // The scanner ring stays in the content here, yet the names below lack "morvobdscanner":
    // without a recording it is not written. "rsp" is the opposite case, present even though the
    // log was reset.
    settings.Recording.reset();
    settings.ObdModuleInfo.reset();
    settings.OperatingLog.reset();
    TZipFile settingsZip(ArchiveFile::Write(settings, Table()[6], Stamp));
    EXPECT_EQ(settingsZip.FileNames(), (QStringList{ "header", "set", "rsp" }));
    const TArchiveContent asSettings = ArchiveFile::Read(archive, SettingsKind, Table());
    EXPECT_FALSE(asSettings.Recording);
    EXPECT_FALSE(asSettings.ObdScanner);
}

TEST(ArchiveFile, OlderLayoutsReadTheirOwnMembers)
{
    const QByteArray pw = ArchivePassword().toLatin1();
    // Layout 0: no header, "trs.trs" and "rsp.rsp".
    const QByteArray old = Zip({ { "set", Pattern(4608, 1) }, { "trs.trs", "rec" }, { "rsp.rsp", "a   b" },
                                   { "scope", "not this" }, { "rsp", "nor this" } },
        pw);
    // With no header the version is 0, and the recording and log come from the ".trs" and ".rsp"
    // names; the members with the newer names are decoys that must not win.
    TArchiveContent content = ArchiveFile::Read(old, OtherKind, Table());
    EXPECT_EQ(content.Version, 0);
    EXPECT_EQ(content.Recording, QByteArray("rec"));
    EXPECT_EQ(content.OperatingLog, QByteArray("a   b"));
    EXPECT_FALSE(content.ObdScanner);
    EXPECT_EQ(content.Sections[secIdentification], Pattern(4608, 1).left(512));

    // Layout 3: no scanner ring and no module info read even when present.
    const QByteArray v3 = Zip({ { "header", Header(3) }, { "set", Pattern(13440, 2) }, { "scope", "rec" },
                                  { "morvobdscanner", "ring" }, { "morvobdscannerInfo", Pattern(320, 3) } },
        pw);
    content = ArchiveFile::Read(v3, RecordingKind, Table());
    EXPECT_EQ(content.Version, 3);
    EXPECT_FALSE(content.ObdScanner);
    EXPECT_FALSE(content.ObdModuleInfo);
    EXPECT_FALSE(content.OperatingLog);

    // Layout 5: a module-info member too short to hold both blocks counts as absent.
    const QByteArray v5
        = Zip({ { "header", Header(5) }, { "set", Pattern(13440, 2) }, { "morvobdscannerInfo", Pattern(64, 3) } }, pw);
    EXPECT_FALSE(ArchiveFile::Read(v5, SettingsKind, Table()).ObdModuleInfo);

    // A recording beyond 10 MiB is cut there.
    const QByteArray big = Zip(
        { { "header", Header(6) }, { "set", Pattern(13952, 2) }, { "scope", QByteArray(RecordingCapacity + 5, 'r') } },
        pw);
    // The five surplus bytes are dropped and the read still succeeds.
    EXPECT_EQ(ArchiveFile::Read(big, RecordingKind, Table()).Recording->size(), RecordingCapacity);
}

TEST(ArchiveFile, UnusableArchivesAreRefusedWithTheirReason)
{
    const QByteArray pw = ArchivePassword().toLatin1();
    const QByteArray good = ArchiveFile::Write(FullContent(), Table()[6], Stamp);
    QByteArray flipped = good;
    // The first "set" is the name in front of the member's data, as the zip directory repeats the
    // names only at the end. 200 bytes further on lies encrypted content, where a single bit is
    // changed.
    flipped[good.indexOf("set") + 200] = char(flipped[good.indexOf("set") + 200] ^ 0x10); // inside the "set" data
    QByteArray header7 = Header(6);
    header7[3] = 7;
    // A header that cannot be read refuses the file rather than reading "set" as layout 0.
    QByteArray damagedHeader;
    {
        TZipWriter zip;
        // Only the header gets the other password; "set" follows under the right one, so the
        // refusal has to come from the header.
        zip.SetPassword("another password");
        zip.Add("header", Header(6), Stamp);
        zip.SetPassword(pw);
        zip.Add("set", Pattern(13952, 1), Stamp);
        damagedHeader = zip.Finish();
    }

    // Unopened means the zip structure cannot be read: cutting 30 bytes removes the 22-byte end
    // record, without which the directory is not found. Rejected means the zip opens but its
    // header or "set" is unusable, be it one byte short (13951) or merely unencrypted. The newer
    // layout comes with an empty "set" and must still give NewerLayout, so the version is judged
    // before the sections.
    const struct {
        const char* what;
        QByteArray archive;
        EArchiveError::TStage stage;
        // clang-format off
    } cases[] = {
        { "empty file", QByteArray(), EArchiveError::Unopened },
        { "not a zip", QByteArray("PK\x03\x04 nothing more"), EArchiveError::Unopened },
        { "truncated", good.left(good.size() - 30), EArchiveError::Unopened },
        { "damaged member", flipped, EArchiveError::Rejected },
        { "wrong password", Zip({ { "header", Header(6) }, { "set", Pattern(13952, 1) } }, "another password"), EArchiveError::Rejected },
        { "not encrypted", Zip({ { "header", Header(6) }, { "set", Pattern(13952, 1) } }, QByteArray()), EArchiveError::Rejected },
        { "no set", Zip({ { "header", Header(6) }, { "rsp", "" } }, pw), EArchiveError::Rejected },
        { "short set", Zip({ { "header", Header(6) }, { "set", Pattern(13951, 1) } }, pw), EArchiveError::Rejected },
        { "damaged header", damagedHeader, EArchiveError::Rejected },
        { "newer layout", Zip({ { "header", header7 }, { "set", "" } }, pw), EArchiveError::NewerLayout },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf(c.archive), c.stage) << c.what;
}

TEST(ArchiveFile, UnreadableOptionalMembersCountAsMissing)
{
    const QByteArray pw = ArchivePassword().toLatin1();
    // Every optional member unencrypted, and a log under another password.
    QByteArray archive;
    {
        TZipWriter zip;
        zip.SetPassword(pw);
        zip.Add("header", Header(6), Stamp);
        zip.Add("set", Pattern(13952, 1), Stamp);
        zip.SetPassword("another password");
        zip.Add("rsp", "12;3.500\r\n", Stamp);
        // An empty password leaves the following members unencrypted. The module info has its full
        // 320 bytes, so it is missing below for want of encryption and not for its length.
        zip.SetPassword(QByteArray());
        zip.Add("scope", "plain", Stamp);
        zip.Add("morvobdscanner", "plain", Stamp);
        zip.Add("morvobdscannerInfo", Pattern(320, 3), Stamp);
        archive = zip.Finish();
    }
    const TArchiveContent content = ArchiveFile::Read(archive, RecordingKind, Table());
    EXPECT_EQ(content.Sections[secSettings], Pattern(13952, 1).mid(1536, 256));
    EXPECT_FALSE(content.OperatingLog);
    EXPECT_FALSE(content.Recording);
    EXPECT_FALSE(content.ObdScanner);
    EXPECT_FALSE(content.ObdModuleInfo);
}

// The version is the byte at index 3: four bytes of a layout 6 header give 6, 53 bytes of a layout
// 3 header give 3, and three bytes or none give 0. The same 13952-byte "set" serves every case, so
// one longer than its layout needs is accepted.
TEST(ArchiveFile, HeaderOfAnotherLengthGivesItsFourthByte)
{
    const QByteArray pw = ArchivePassword().toLatin1();
    const struct {
        QByteArray header;
        std::int32_t version;
    } cases[] = { { Header(6).left(4), 6 }, { Header(3) + QByteArray(50, 'x'), 3 }, { Header(6).left(3), 0 },
        { QByteArray(), 0 } };
    for (const auto& c : cases) {
        const QByteArray archive = Zip({ { "header", c.header }, { "set", Pattern(13952, 1) } }, pw);
        EXPECT_EQ(ArchiveFile::Read(archive, SettingsKind, Table()).Version, c.version) << c.header.size() << " bytes";
    }
}

TEST(ArchiveFile, SaveReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Mark_Model_20240131_154502.Set");
    const QByteArray first = ArchiveFile::Write(FullContent(), Table()[6], Stamp);
    ArchiveFile::Save(name, first);
    EXPECT_EQ(ArchiveFile::Load(name), first);

    // A write cut short (the file-size limit stands in for a full disk) leaves the old file.
    const QByteArray old = "the old archive";
    ArchiveFile::Save(name, old);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 15-byte
    // old file fits within 4096 bytes, the full archive does not.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with an error that Save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(ArchiveFile::Save(name, first), EArchiveError);
    // The limit holds for the whole process, so it must be restored before other tests write
    // files. EXPECT_THROW carries on after a failure, so this line is reached either way.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(ArchiveFile::Load(name), old);
    // A failed save must not leave a partial file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ "Mark_Model_20240131_154502.Set" });

    EXPECT_THROW(ArchiveFile::Save(dir.filePath("no/such/folder/x.Set"), first), EArchiveError);
    try {
        ArchiveFile::Load(dir.filePath("missing.Set"));
        ADD_FAILURE();
    } catch (const EArchiveError& error) {
        EXPECT_EQ(error.Stage(), EArchiveError::Unopened);
    }
}

TEST(ArchiveFile, SevenZipOpensOurArchivesAndWritesOnesWeRead)
{
    const QString sevenZip = SevenZip();
    if (sevenZip.isEmpty())
        GTEST_SKIP() << "7zz is not installed";
    const QString pw = "-p" + ArchivePassword();
    QTemporaryDir dir;
    const TArchiveContent content = FullContent();
    const QString ours = dir.filePath("ours.Scope");
    ArchiveFile::Save(ours, ArchiveFile::Write(content, Table()[6], Stamp));

    int exit = -1;
    const QString listing = QString::fromUtf8(RunTool(sevenZip, { "l", "-slt", pw, ours }, &exit));
    EXPECT_EQ(exit, 0) << listing.toStdString();
    EXPECT_EQ(listing.count("Method = AES-256 Deflate"), 6) << listing.toStdString();
    EXPECT_TRUE(listing.contains("Modified = 2024-01-31 15:45:02")) << listing.toStdString();

    RunTool(sevenZip, { "x", "-y", pw, "-o" + dir.filePath("out"), ours }, &exit);
    EXPECT_EQ(exit, 0);
    // An unreadable file gives "missing" instead of empty bytes, so it cannot pass for an empty
    // member.
    auto extracted = [&](const QString& name) {
        QFile file(dir.filePath("out/" + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    EXPECT_EQ(extracted("header"), Header(6));
    EXPECT_EQ(extracted("set"), JoinSections(content.Sections, Table()[6]));
    EXPECT_EQ(extracted("scope"), *content.Recording);
    EXPECT_EQ(extracted("rsp"), *content.OperatingLog);

    RunTool(sevenZip, { "t", "-pwrong", ours }, &exit);
    EXPECT_NE(exit, 0);

    // 7-Zip's own AES-256 archive of the same members reads as ours.
    const QString theirs = dir.filePath("theirs.Set");
    // 7-Zip uses its older zip encryption unless AES256 is named, and it stores the files without
    // their folders, so the members get the names the reader looks for. They are the files
    // extracted above, hence the comparison with the original content.
    RunTool(sevenZip,
        { "a", "-tzip", "-mem=AES256", pw, theirs, dir.filePath("out/header"), dir.filePath("out/set"),
            dir.filePath("out/rsp"), dir.filePath("out/morvobdscannerInfo") },
        &exit);
    ASSERT_EQ(exit, 0);
    const TArchiveContent back = ArchiveFile::Read(ArchiveFile::Load(theirs), SettingsKind, Table());
    for (int n = 1; n <= SectionCount; ++n)
        EXPECT_EQ(back.Sections[n], content.Sections[n]) << "section " << n;
    EXPECT_EQ(back.ObdModuleInfo, content.ObdModuleInfo);
}
