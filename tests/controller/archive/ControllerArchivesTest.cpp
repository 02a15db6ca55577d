/*
 * Writes archives from one controller model and loads them into another, comparing the images and
 * the exact sequence of events. Damaged, incomplete and foreign files are made by changing bytes
 * of a good archive or by zipping chosen members by hand, and show which parts of the model a
 * failed load may touch. Model ties a controller to an event recorder, Fill and Randomise give it
 * recognisable contents, and the file dialogs are replaced by lambdas. The last tests cover the
 * proposed file name and the text form of the operating log.
 */
#include "controller/TSterownik.h"
#include "controller/archive/ArchiveFile.h"
#include "controller/archive/ArchivePassword.h"
#include "controller/archive/OperatingLogText.h"
#include "platform/zip/TZipWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>

namespace {

// Records the codes in the order they arrive and drops both arguments.
struct Events {
    std::vector<int> Codes;
    void On(TControllerEvent Code, std::intptr_t, std::intptr_t) { Codes.push_back(Code); }
};

// events has to stay ahead of model: the handler keeps its address, so the recorder must exist
// before the controller is built and outlive it on destruction.
struct Model {
    Events events;
    TSterownik model{ TControllerEventHandler(&events, &Events::On) };
};

// Fills the images an archive carries with values that show misplacement.
void Fill(TSterownik& M)
{
    // Each image counts up from its own start value and wraps at 256, so byte 0 is 1 in the
    // settings, 2 in the petrol map and 3 in the gas map. An image that lands in another's place
    // no longer matches.
    std::iota(M.Settings.begin(), M.Settings.end(), 1);
    std::iota(M.PetrolMap.begin(), M.PetrolMap.end(), 2);
    std::iota(M.GasMap.begin(), M.GasMap.end(), 3);
    std::iota(M.Bank1Correction.begin(), M.Bank1Correction.end(), 4);
    std::iota(M.Bank2Correction.begin(), M.Bank2Correction.end(), 5);
    for (auto& map : M.ObdMaps)
        std::iota(map.begin(), map.end(), 6);
    std::iota(M.VehicleBlock.begin(), M.VehicleBlock.end(), 7);
    // These values do not fit an unsigned byte: 300 and above in one table, zero and below in the
    // other. Storing them any narrower would show after loading.
    for (int i = 0; i < 256; ++i)
        M.PressureTableA[i] = 300 + i, M.PressureTableB[i] = -i;
    M.OperatingLog = { { 12, 3.5 }, { 4, 0.25 } };
    M.ScopeBuffer.resize(1280);
    std::iota(M.ScopeBuffer.begin(), M.ScopeBuffer.end(), 9);
    // The number of recorded bytes to save, kept equal to the buffer size set above.
    M.Archives().RecordingSaveCount = 1280;
}

// Fixed time for the zip members and, in the save test, for the archive clock, so that the
// proposed name can be predicted.
const QDateTime Stamp(QDate(2024, 1, 31), QTime(15, 45, 2));

// Takes the generator by reference, so one seed runs on through several images and each gets
// different bytes.
template <class Image>
void Randomise(Image& Bytes, QRandomGenerator& Random)
{
    for (auto& b : Bytes)
        b = static_cast<std::uint8_t>(Random.generate());
}

// Replaces a file of the same name and returns the name, so the call can stand inside LoadArchive.
// The file is closed when the function returns, before the loader opens it.
QString WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile file(Name);
    file.open(QIODevice::WriteOnly);
    file.write(Bytes);
    return Name;
}

// Where a member's stored data lies in the archive (from its local header).
std::pair<qsizetype, qsizetype> StoredMember(const QByteArray& Archive, const QByteArray& Name)
{
    // Reads a little-endian number from its highest byte down: the bytes 2C 01 give 0x012C = 300.
    const auto le = [&](qsizetype At, int Bytes) {
        quint32 v = 0;
        for (int i = Bytes - 1; i >= 0; --i)
            v = v << 8 | quint8(Archive[At + i]);
        return qsizetype(v);
    };
    // Steps from one local header signature to the next and compares the member name, which also
    // passes over signature bytes that turn up by chance in the data. The data begins after 30
    // fixed bytes, the name and the extra field: for "set" with 11 extra bytes, at 30 + 3 + 11 =
    // 44.
    for (qsizetype at = Archive.indexOf("PK\x03\x04"); at >= 0; at = Archive.indexOf("PK\x03\x04", at + 4))
        if (Archive.mid(at + 30, le(at + 26, 2)) == Name)
            return { at + 30 + le(at + 26, 2) + le(at + 28, 2), le(at + 18, 4) };
    // The caller must check for -1 before using the offset.
    return { -1, 0 };
}

QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& Members)
{
    TZipWriter zip;
    zip.SetPassword(ArchivePassword().toLatin1());
    for (const auto& [name, data] : Members)
        zip.Add(name, data, Stamp);
    return zip.Finish();
}

} // namespace

TEST(SterownikArchive, RecordingFileRestoresTheModelWithItsEventsInOrder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.Scope");
    Model a;
    Fill(a.model);
    // With a report pending, the first write names the file as its attachment and raises
    // ceArchiveWritten. The second write of the same file raises nothing, so the total stays at
    // one.
    a.model.Archives().ReportPending = true;
    ASSERT_TRUE(a.model.Archives().WriteArchive(1, name));
    EXPECT_EQ(a.events.Codes, std::vector<int>{ ceArchiveWritten });
    EXPECT_EQ(a.model.Archives().ReportAttachmentName, name);
    ASSERT_TRUE(a.model.Archives().WriteArchive(1, name));
    EXPECT_EQ(a.events.Codes.size(), 1u); // the report is attached once

    Model b;
    b.model.Archives().LoadArchive(1, name, false);
    // The owner hears of the file before the model takes anything of it.
    const std::vector<int> expected = { ceImagesToBeReplaced, ceHistoryRead, ceErrorListsRead, ceOperatingLogLoaded,
        ceArchiveIdentityLoaded, ceArchiveSettings1, ceArchiveMapsLoaded, ceVehicleInfoRead, ceHistoryRead,
        ceRecordingLoaded, ceArchiveLoaded };
    // Three status codes are left out of the comparison, so the expected list fixes the order of
    // the loading steps alone. ceHistoryRead stands in it twice, the second time after the vehicle
    // information.
    std::vector<int> got;
    for (int code : b.events.Codes)
        if (code != ceActiveBlockSet && code != ceLinkResult && code != ceSettingsAvailability)
            got.push_back(code);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(b.model.Settings, a.model.Settings);
    EXPECT_EQ(b.model.PetrolMap, a.model.PetrolMap);
    EXPECT_EQ(b.model.GasMap, a.model.GasMap);
    EXPECT_EQ(b.model.Bank1Correction, a.model.Bank1Correction);
    EXPECT_EQ(b.model.Bank2Correction, a.model.Bank2Correction);
    EXPECT_EQ(b.model.ObdMaps, a.model.ObdMaps);
    EXPECT_EQ(b.model.VehicleBlock, a.model.VehicleBlock);
    EXPECT_EQ(b.model.PressureTableA, a.model.PressureTableA); // values above 255 unchanged
    EXPECT_EQ(b.model.PressureTableB, a.model.PressureTableB);
    ASSERT_EQ(b.model.OperatingLog.size(), 2u);
    EXPECT_EQ(b.model.OperatingLog[1].Type, 4);
    EXPECT_DOUBLE_EQ(b.model.OperatingLog[1].Time, 0.25);
    EXPECT_TRUE(b.model.Archives().RecordingLoaded);
    EXPECT_EQ(b.model.Archives().RecordingLoadedCount, 1280);
    EXPECT_EQ(b.model.ScopeBuffer, a.model.ScopeBuffer);
    EXPECT_EQ(b.model.Archives().LastArchiveName, name);
    EXPECT_EQ(b.model.LinkResult(), 5);
    EXPECT_TRUE(b.model.ArchiveMode());
}

TEST(SterownikArchive, AnUnusableFileChangesNothingAndEndsWithItsEvent)
{
    QTemporaryDir dir;
    Model a;
    Fill(a.model);
    const QString good = dir.filePath("good.Scope");
    ASSERT_TRUE(a.model.Archives().WriteArchive(1, good));
    QByteArray bytes = ArchiveFile::Load(good);

    // Returns the full path, so the files are created while the table of cases is being built.
    auto write = [&](const QString& file, const QByteArray& data) {
        QFile f(dir.filePath(file));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    };
    QByteArray damaged = bytes;
    // Changes 64 bytes from a third of the way in, so that the container can still be opened and
    // the failure comes from a member.
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x40); // member data, not only a header field

    // A file that cannot be opened as an archive gives one event and leaves LastArchiveName empty.
    // One that opens but holds a bad member adds ceArchiveInvalid, and its name is kept.
    const struct {
        QString file;
        std::vector<int> events;
        bool named;
        // clang-format off
    } cases[] = {
        { dir.filePath("missing.Scope"), { ceArchiveUnreadable }, false },
        { write("garbage.Scope", "not an archive"), { ceArchiveUnreadable }, false },
        { write("damaged.Scope", damaged), { ceArchiveUnreadable, ceArchiveInvalid }, true },
    };
    // clang-format on
    for (const auto& c : cases) {
        Model b;
        // Recognisable old contents: one log entry and one recording byte. Loading must leave both
        // in place, as it may replace nothing before the file has proved usable.
        b.model.OperatingLog = { { 1, 1.0 } };
        b.model.ScopeBuffer.assign(1, 77);
        const auto settings = b.model.Settings;
        b.model.Archives().LoadArchive(1, c.file, false);
        EXPECT_EQ(b.events.Codes, c.events) << c.file.toStdString();
        EXPECT_EQ(b.model.Settings, settings);
        EXPECT_EQ(b.model.OperatingLog.size(), 1u);
        EXPECT_EQ(b.model.ScopeBuffer, std::vector<std::uint8_t>(1, 77));
        EXPECT_FALSE(b.model.Archives().RecordingLoaded);
        EXPECT_EQ(b.model.Archives().LastArchiveName, c.named ? c.file : QString());
    }
}

TEST(SterownikArchive, AnyDamagedByteOfASettingsFileRefusesItWhole)
{
    QTemporaryDir dir;
    // Random images hardly compress, which keeps the stored member long and spreads the flipped
    // bytes over real content.
    QRandomGenerator random(18);
    Model a;
    Randomise(a.model.Settings, random);
    Randomise(a.model.PetrolMap, random);
    Randomise(a.model.GasMap, random);
    Randomise(a.model.Multiplier, random);
    Randomise(a.model.Limits, random);
    Randomise(a.model.Bank1Correction, random);
    Randomise(a.model.Bank2Correction, random);
    Randomise(a.model.VehicleBlock, random);
    for (auto& map : a.model.ObdMaps)
        Randomise(map, random);
    const QString name = dir.filePath("random.Set");
    ASSERT_TRUE(a.model.Archives().WriteArchive(0, name));
    const QByteArray good = ArchiveFile::Load(name);
    const auto [at, length] = StoredMember(good, "set");
    // StoredMember gives -1 if the member is not found, and the indexing below would then go
    // wrong.
    ASSERT_GT(at, 0);
    ASSERT_GT(length, 10000) << "random content barely deflates";

    // Salt (0-15), verifier (16, 17), encrypted data and authentication code (the last 10) alike.
    std::vector<qsizetype> offsets = { 0, 15, 16, 17, length - 10, length - 1 };
    // Samples the encrypted data every 467 bytes. With more than 10000 bytes stored, that makes at
    // least 22 offsets besides the six fixed ones.
    for (qsizetype offset = 18; offset < length - 10; offset += 467)
        offsets.push_back(offset);
    for (const qsizetype offset : offsets) {
        // Starts from the good bytes each time, so exactly one bit is wrong in each file.
        QByteArray flipped = good;
        flipped[at + offset] = char(flipped[at + offset] ^ 0x08);
        Model b;
        // The constant 0x5A makes even a partial replacement visible: one byte taken from the file
        // is enough to fail the checks below.
        b.model.Settings.fill(0x5A);
        b.model.PetrolMap.fill(0x5A);
        b.model.Archives().LoadArchive(0, WriteFile(dir.filePath("flipped.Set"), flipped), false);
        EXPECT_EQ(b.events.Codes, (std::vector<int>{ ceArchiveUnreadable, ceArchiveInvalid }))
            << "byte " << offset << " of " << length;
        EXPECT_TRUE(std::all_of(b.model.Settings.begin(), b.model.Settings.end(), [](auto v) { return v == 0x5A; }));
        EXPECT_TRUE(std::all_of(b.model.PetrolMap.begin(), b.model.PetrolMap.end(), [](auto v) { return v == 0x5A; }));
    }

    // 7-Zip stores the same random members without a CRC: still ours to read.
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    // Skipping ends the test here; the flipped bytes have been checked by then, but the result is
    // reported as skipped.
    if (sevenZip.isEmpty())
        GTEST_SKIP() << "7zz is not installed";
    const QString pw = "-p" + ArchivePassword();
    QProcess tool;
    tool.start(sevenZip, { "x", "-y", pw, "-o" + dir.filePath("out"), name });
    ASSERT_TRUE(tool.waitForFinished(60000));
    // Run from the folder of the unpacked files, the tool stores them under the bare names header,
    // set and rsp, without a path.
    tool.setWorkingDirectory(dir.filePath("out"));
    tool.start(sevenZip, { "a", "-tzip", "-mem=AES256", pw, dir.filePath("theirs.Set"), "header", "set", "rsp" });
    ASSERT_TRUE(tool.waitForFinished(60000));
    Model c;
    c.model.Archives().LoadArchive(0, dir.filePath("theirs.Set"), false);
    EXPECT_EQ(c.events.Codes.back(), ceArchiveLoaded);
    EXPECT_EQ(c.model.Settings, a.model.Settings);
    EXPECT_EQ(c.model.PetrolMap, a.model.PetrolMap);
}

TEST(SterownikArchive, RecordingStepsStopAtTheFirstMissingMember)
{
    QTemporaryDir dir;
    // 13440 bytes make a whole settings block for layouts 3 and 4, the two used here.
    const QByteArray set(13440, '\x11');
    const QByteArray recording(1280, '\x22');
    QByteArray damagedLog;
    {
        TZipWriter zip;
        zip.SetPassword(ArchivePassword().toLatin1());
        zip.Add("header", ArchiveFormat::Header(4), Stamp);
        zip.Add("set", set, Stamp);
        zip.Add("scope", recording, Stamp);
        // From here on members are encrypted with another password, so the log is present but
        // cannot be read, while the three members before it can. The scanner ring is left out
        // altogether.
        zip.SetPassword("another password");
        zip.Add("rsp", "12;3.500\r\n", Stamp);
        damagedLog = zip.Finish();
    }
    // Layout 4 needs the scanner ring for a recording to count as loaded, layout 3 does not. The
    // load as a whole ends with ceArchiveLoaded in either case.
    const struct {
        const char* what;
        QByteArray archive;
        bool loaded;
        // clang-format off
    } cases[] = {
        { "layout 4 without its scanner ring", damagedLog, false },
        { "layout 4 whole", Zip({ { "header", ArchiveFormat::Header(4) }, { "set", set }, { "scope", recording }, { "morvobdscanner", QByteArray(100, '\x33') } }), true },
        { "layout 3 needs no ring", Zip({ { "header", ArchiveFormat::Header(3) }, { "set", set }, { "scope", recording } }), true },
    };
    // clang-format on
    for (const auto& c : cases) {
        Model m;
        m.model.OperatingLog = { { 1, 1.0 } };
        // Old contents of another length and value: 4096 bytes of 0x77 must give way to 1280 of
        // 0x22, and the ring's 0x77 to the file's bytes or zero.
        m.model.ScopeBuffer.assign(4096, 0x77);
        std::fill(m.model.Obd().Module().ScannerRing.begin(), m.model.Obd().Module().ScannerRing.end(), 0x77);
        m.model.Archives().LoadArchive(1, WriteFile(dir.filePath("r.Scope"), c.archive), false);
        const auto& codes = m.events.Codes;
        EXPECT_EQ(codes.back(), ceArchiveLoaded) << c.what;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ceRecordingLoaded), c.loaded ? 1 : 0) << c.what;
        EXPECT_EQ(m.model.Archives().RecordingLoaded, c.loaded) << c.what;
        // The count is set even where the ring is missing, so it does not tell whether the
        // recording was accepted; RecordingLoaded does.
        EXPECT_EQ(m.model.Archives().RecordingLoadedCount, 1280) << c.what;
        ASSERT_EQ(m.model.ScopeBuffer.size(), 1280u) << c.what << ": the old recording is gone";
        EXPECT_EQ(m.model.ScopeBuffer[1279], 0x22) << c.what;
        EXPECT_EQ(m.model.Obd().Module().ScannerRing[0], c.loaded && std::string(c.what) == "layout 4 whole" ? 0x33 : 0)
            << c.what;
        // The member fills just the first 100 bytes of the ring. Position 200 must be zero, not
        // the old 0x77.
        EXPECT_EQ(m.model.Obd().Module().ScannerRing[200], 0) << c.what;
        // A log that cannot be read counts as missing: an empty log.
        EXPECT_TRUE(m.model.OperatingLog.empty()) << c.what;
        // The event comes once even for an empty log, so that a display of the old entries can be
        // renewed.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), ceOperatingLogLoaded), 1) << c.what;
    }
}

TEST(SterownikArchive, WithoutAControllerAnUploadShowsTheFile)
{
    QTemporaryDir dir;
    Model a;
    Fill(a.model);
    const QString name = dir.filePath("up.Set");
    ASSERT_TRUE(a.model.Archives().WriteArchive(0, name));

    Model b;
    // Everything asks for an upload: all parts chosen, mode 1 from the dialog and a fuel state
    // that refuses uploads on a live connection. As this model never connects, both commands must
    // show the file instead.
    b.model.Archives().ArchiveParts.fill(1);
    int mode = 1;
    b.model.Archives().OnOpenArchiveDialog
        = [&](const QString&, const QString&, const QString&, const QString&) { return name; };
    b.model.Archives().OnArchivePartsDialog
        = [&](bool, int& Mode, std::array<bool, TControllerArchives::apCount>& Parts) {
              Mode = mode; // the mode box keeps "upload" from an earlier connection
              Parts.fill(true);
              return true;
          };
    b.model.FuelState = 1;
    // Both commands run on the same model, so the second also shows that the first left no upload
    // open.
    for (auto open : { &TControllerArchives::OpenSettingsArchive, &TControllerArchives::QuickUploadSettings }) {
        b.events.Codes.clear();
        (b.model.Archives().*open)();
        EXPECT_TRUE(b.model.ArchiveMode());
        EXPECT_EQ(b.events.Codes.back(), ceArchiveLoaded);
        EXPECT_EQ(std::count(b.events.Codes.begin(), b.events.Codes.end(), ceArchiveIdentityLoaded), 1);
        EXPECT_EQ(std::count(b.events.Codes.begin(), b.events.Codes.end(), ceArchiveUploadStarted), 0);
        EXPECT_FALSE(b.model.Archives().ArchiveApply());
        EXPECT_EQ(b.model.Archives().GetUploadBlockCount(), 0);
        EXPECT_EQ(b.model.PetrolMap, a.model.PetrolMap);
    }
}

TEST(SterownikArchive, SaveProposesVehicleAndTimeAndKeepsTheFolder)
{
    QTemporaryDir dir;
    Model m;
    m.model.Archives().ArchiveClock = [] { return Stamp; };
    // The texts are, in order, the filter names for settings and recordings and the titles of the
    // open and save dialogs.
    m.model.Archives().SetFileDialogFilters({ "Ustawienia", "Nagranie", "Otwórz", "Zapisz" });
    EXPECT_EQ(m.model.Archives().ArchiveFilter(0), "Ustawienia (*.Set)|*.Set");
    EXPECT_EQ(m.model.Archives().ArchiveFilter(1), "Nagranie (*.Scope)|*.Scope");
    m.model.Archives().SettingsFolder = "/kept/";
    QString proposed;
    // An empty name stands for a cancelled dialog: saving reports false and the remembered folder
    // stays as it was.
    m.model.Archives().OnSaveArchiveDialog
        = [&](const QString& Title, const QString&, const QString&, const QString& Name) {
              EXPECT_EQ(Title, "Zapisz");
              proposed = Name;
              return QString();
          };
    EXPECT_FALSE(m.model.Archives().SaveSettingsArchive());
    // A new model's vehicle gives "Mark_Model", and the clock adds date and time with every part
    // padded, so 2 seconds become 02.
    EXPECT_EQ(proposed, "Mark_Model_20240131_154502");
    EXPECT_EQ(m.model.Archives().SettingsFolder, "/kept/");

    m.model.Archives().OnSaveArchiveDialog
        = [&](const QString&, const QString&, const QString&, const QString& Name) { return dir.filePath(Name); };
    EXPECT_TRUE(m.model.Archives().SaveSettingsArchive());
    // The folder is taken from the accepted path and kept with a closing slash.
    EXPECT_EQ(m.model.Archives().SettingsFolder, dir.path() + "/");
    // The file lies under exactly the name the dialog returned; no extension is added to it.
    EXPECT_TRUE(QFile::exists(dir.filePath("Mark_Model_20240131_154502")));
}

TEST(OperatingLogText, LinesGiveEntriesOrAreSkipped)
{
    // Times get three decimals. 1234.0625 lies exactly halfway and must become 1234.063, where
    // rounding ties to even would give 1234.062.
    EXPECT_EQ(OperatingLogText::Format({ { 12, 3.5 }, { -3, 1234.0625 } }), "12;3.500\r\n-3;1234.063\r\n");
    EXPECT_EQ(OperatingLogText::Format({}), "");

    // Four of the nine lines count. A decimal comma, a third field and a missing line end are
    // accepted; a negative or non-numeric type or time, or no semicolon, drops the line. A
    // negative type can therefore be written by Format but is not read back.
    const auto log = OperatingLogText::Parse("12;3.500\r\n12;3,5\r\n12;3.5;more\r\n-1;2.0\r\nx;2.0\r\n"
                                             "5;-1\r\n5;abc\r\nno semicolon\r\n7;0.125");
    ASSERT_EQ(log.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].Type, 12);
        EXPECT_DOUBLE_EQ(log[i].Time, 3.5);
    }
    EXPECT_EQ(log[3].Type, 7);

    // The old form splits at the first run of spaces and ignores those around the line, while the
    // second part keeps its inner spaces. A line with one word is taken whole, outer spaces
    // included, with "-" as the second part.
    const auto old = OperatingLogText::ParseOld(" one   two \r\na   b   c\r\n  single  \r\n");
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0], (TZdarzenieRejestruStanuPracyOld{ "one", "two" }));
    EXPECT_EQ(old[1], (TZdarzenieRejestruStanuPracyOld{ "a", "b   c" }));
    EXPECT_EQ(old[2], (TZdarzenieRejestruStanuPracyOld{ "  single  ", "-" }));
}
