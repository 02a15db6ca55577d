/*
 * Archives written from one filled model are loaded into a fresh one, and the tests compare
 * images, flags and the event codes raised on the way. Each model reports into its own list, so
 * the order of events can be checked as well as the data. Further cases cover unusable files, the
 * number of writes an upload counts, and the name and folder a save works with. The last test
 * covers the text form of the operating log, which needs no model.
 */
#include "controller/TSterownik.h"
#include "procedures/ArchiveFile.h"
#include "procedures/OperatingLogText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>

namespace {

// Keeps the codes in the order they arrive and drops the two other arguments, so a whole run can
// be compared as one vector.
struct Events {
    std::vector<int> Codes;
    void On(TControllerEvent Code, std::intptr_t, std::intptr_t) { Codes.push_back(Code); }
};

// The handler stores the address of events, so events is declared first: it exists before the
// model is built and outlives it. A copied Model would still report into the list of the one it
// was copied from.
struct Model {
    Events events;
    TSterownik model{ TControllerEventHandler(&events, &Events::On) };
};

// Fills the images an archive carries with values that show misplacement.
void Fill(TSterownik& M)
{
    // Each image starts from another number, so two images exchanged on the way through the file
    // differ from their very first element.
    std::iota(M.Settings.begin(), M.Settings.end(), 1);
    std::iota(M.PetrolMap.begin(), M.PetrolMap.end(), 2);
    std::iota(M.GasMap.begin(), M.GasMap.end(), 3);
    std::iota(M.Bank1Correction.begin(), M.Bank1Correction.end(), 4);
    std::iota(M.Bank2Correction.begin(), M.Bank2Correction.end(), 5);
    for (auto& map : M.ObdMaps)
        std::iota(map.begin(), map.end(), 6);
    std::iota(M.VehicleBlock.begin(), M.VehicleBlock.end(), 7);
    // The first table runs from 300 to 555 and the second from 0 down to -255, so neither a single
    // byte nor an unsigned value could carry them. The comma keeps both assignments in the one
    // loop body.
    for (int i = 0; i < 256; ++i)
        M.PressureTableA[i] = 300 + i, M.PressureTableB[i] = -i;
    M.OperatingLog = { { 12, 3.5 }, { 4, 0.25 } };
    // Only the first 1280 elements are filled, and RecordingSaveCount has to name the same number:
    // the round trip expects it back as RecordingLoadedCount.
    std::iota(M.ScopeBuffer.begin(), M.ScopeBuffer.begin() + 1280, 9);
    M.RecordingSaveCount = 1280;
}

// A fixed time whose month and second have one digit, so the proposed file name also shows the
// padding with zeros.
const QDateTime Stamp(QDate(2024, 1, 31), QTime(15, 45, 2));

} // namespace

TEST(SterownikArchive, RecordingFileRestoresTheModelWithItsEventsInOrder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.Scope");
    Model a;
    Fill(a.model);
    a.model.ReportPending = true;
    // With ReportPending set, the first write raises ceArchiveWritten and takes the file as the
    // report's attachment. The second write must succeed too but leave the list at one event.
    ASSERT_TRUE(a.model.WriteArchive(1, name));
    EXPECT_EQ(a.events.Codes, std::vector<int>{ ceArchiveWritten });
    EXPECT_EQ(a.model.ReportAttachmentName, name);
    ASSERT_TRUE(a.model.WriteArchive(1, name));
    EXPECT_EQ(a.events.Codes.size(), 1u); // the report is attached once

    Model b;
    b.model.LoadArchive(1, name, false);
    // The order matters here, not just the presence: ceHistoryRead is expected twice, once at the
    // start and again just before the recording is reported.
    const std::vector<int> expected = { ceHistoryRead, ceErrorListsRead, ceOperatingLogLoaded, ceArchiveMapsLoaded,
        ceArchiveSettings1, ceArchiveSettings2, ceVehicleInfoRead, ceHistoryRead, ceRecordingLoaded, ceArchiveLoaded };
    std::vector<int> got;
    // These three codes may turn up anywhere in the run, so they are taken out before the order is
    // compared.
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
    // Asserted rather than expected, because the next lines index the second entry.
    ASSERT_EQ(b.model.OperatingLog.size(), 2u);
    EXPECT_EQ(b.model.OperatingLog[1].Type, 4);
    EXPECT_DOUBLE_EQ(b.model.OperatingLog[1].Time, 0.25);
    EXPECT_TRUE(b.model.RecordingLoaded);
    EXPECT_EQ(b.model.RecordingLoadedCount, 1280);
    EXPECT_EQ(b.model.ScopeBuffer, a.model.ScopeBuffer);
    EXPECT_EQ(b.model.LastArchiveName, name);
    EXPECT_EQ(b.model.LinkResult(), 5);
    EXPECT_TRUE(b.model.ArchiveMode());
}

TEST(SterownikArchive, AnUnusableFileChangesNothingAndEndsWithItsEvent)
{
    QTemporaryDir dir;
    Model a;
    Fill(a.model);
    const QString good = dir.filePath("good.Scope");
    ASSERT_TRUE(a.model.WriteArchive(1, good));
    QByteArray bytes = ArchiveFile::Load(good);

    // The file is closed when the lambda returns, so its bytes are on disk before a model opens
    // it. The result is the full path within the temporary folder.
    auto write = [&](const QString& file, const QByteArray& data) {
        QFile f(dir.filePath(file));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    };
    QByteArray damaged = bytes;
    // Flips one bit in each of 64 bytes from a third of the way in; for 3000 bytes that is 1000 to
    // 1063. An XOR with a nonzero value is sure to change each byte, while the length stays as it
    // was.
    for (qsizetype i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x40); // member data, not only a header field

    // The field named tells whether LastArchiveName takes the file's name. Only the damaged
    // archive gets that far; the missing and the garbage file end with one event and an empty
    // name.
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
        // Each case gets a new model holding one log entry and a marker in the scope buffer, so a
        // load that cleared or overwrote anything before failing would show.
        Model b;
        b.model.OperatingLog = { { 1, 1.0 } };
        b.model.ScopeBuffer[0] = 77;
        const auto settings = b.model.Settings;
        b.model.LoadArchive(1, c.file, false);
        EXPECT_EQ(b.events.Codes, c.events) << c.file.toStdString();
        EXPECT_EQ(b.model.Settings, settings);
        EXPECT_EQ(b.model.OperatingLog.size(), 1u);
        EXPECT_EQ(b.model.ScopeBuffer[0], 77);
        EXPECT_FALSE(b.model.RecordingLoaded);
        EXPECT_EQ(b.model.LastArchiveName, c.named ? c.file : QString());
    }
}

TEST(SterownikArchive, UploadCountsEveryChosenWrite)
{
    QTemporaryDir dir;
    Model a;
    Fill(a.model);
    a.model.Settings[118] = 0x50; // OBD maps and a second bank
    const QString name = dir.filePath("up.Set");
    ASSERT_TRUE(a.model.WriteArchive(0, name));

    Model b;
    // With all parts chosen and the settings byte above, 14 writes are expected. The start event
    // is searched for because its place in the run is not fixed; only ceArchiveLoaded has to come
    // last.
    b.model.ArchiveParts.fill(1);
    b.model.LoadArchive(0, name, true);
    EXPECT_EQ(b.model.GetUploadBlockCount(), 14);
    EXPECT_EQ(b.events.Codes.back(), ceArchiveLoaded);
    EXPECT_NE(std::find(b.events.Codes.begin(), b.events.Codes.end(), ceArchiveUploadStarted), b.events.Codes.end());
    EXPECT_EQ(b.model.PetrolMap, a.model.PetrolMap);

    Model c;
    // Only the last three parts are chosen: three writes are counted, and ceArchiveUploadStarted
    // must not appear at all.
    c.model.ArchiveParts = { 0, 0, 0, 0, 0, 1, 1, 1 };
    c.model.LoadArchive(0, name, true);
    EXPECT_EQ(c.model.GetUploadBlockCount(), 3);
    EXPECT_EQ(std::find(c.events.Codes.begin(), c.events.Codes.end(), ceArchiveUploadStarted), c.events.Codes.end());
}

TEST(SterownikArchive, SaveProposesVehicleAndTimeAndKeepsTheFolder)
{
    QTemporaryDir dir;
    Model m;
    // The clock is replaced so that the proposed name can be predicted down to the second.
    m.model.ArchiveClock = [] { return Stamp; };
    m.model.SetFileDialogFilters({ "Ustawienia", "Nagranie", "Otwórz", "Zapisz" });
    EXPECT_EQ(m.model.ArchiveFilter(0), "Ustawienia (*.Set)|*.Set");
    EXPECT_EQ(m.model.ArchiveFilter(1), "Nagranie (*.Scope)|*.Scope");
    m.model.SettingsFolder = "/kept/";
    QString proposed;
    // An empty answer stands for a cancelled dialog. The save then returns false and the folder
    // stays as it was, but the proposed name has been caught for the check.
    m.model.OnSaveArchiveDialog = [&](const QString& Title, const QString&, const QString&, const QString& Name) {
        EXPECT_EQ(Title, "Zapisz");
        proposed = Name;
        return QString();
    };
    EXPECT_FALSE(m.model.SaveSettingsArchive());
    EXPECT_EQ(proposed, "Mark_Model_20240131_154502");
    EXPECT_EQ(m.model.SettingsFolder, "/kept/");

    // This time the dialog accepts the proposal inside the temporary folder. The folder is
    // remembered with a closing slash, and the file exists under exactly the name returned, with
    // no extension added.
    m.model.OnSaveArchiveDialog
        = [&](const QString&, const QString&, const QString&, const QString& Name) { return dir.filePath(Name); };
    EXPECT_TRUE(m.model.SaveSettingsArchive());
    EXPECT_EQ(m.model.SettingsFolder, dir.path() + "/");
    EXPECT_TRUE(QFile::exists(dir.filePath("Mark_Model_20240131_154502")));
}

TEST(OperatingLogText, LinesGiveEntriesOrAreSkipped)
{
    // 1234.0625 lies exactly between two values of three decimals, and the expected text takes the
    // upper one, 1234.063.
    EXPECT_EQ(OperatingLogText::Format({ { 12, 3.5 }, { -3, 1234.0625 } }), "12;3.500\r\n-3;1234.063\r\n");
    EXPECT_EQ(OperatingLogText::Format({}), "");

    // Four of the nine lines count. A decimal comma and an extra field are accepted; a negative or
    // non-numeric type, a negative or non-numeric time and a line without a semicolon are skipped.
    // The last line counts although no line break ends it.
    const auto log = OperatingLogText::Parse("12;3.500\r\n12;3,5\r\n12;3.5;more\r\n-1;2.0\r\nx;2.0\r\n"
                                             "5;-1\r\n5;abc\r\nno semicolon\r\n7;0.125");
    ASSERT_EQ(log.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].Type, 12);
        EXPECT_DOUBLE_EQ(log[i].Time, 3.5);
    }
    EXPECT_EQ(log[3].Type, 7);

    // Three spaces separate the two fields, and only the first such gap splits, so "b   c" stays
    // whole. A line without the gap keeps its outer spaces and gets "-" as its second field.
    const auto old = OperatingLogText::ParseOld(" one   two \r\na   b   c\r\n  single  \r\n");
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0], (TZdarzenieRejestruStanuPracyOld{ "one", "two" }));
    EXPECT_EQ(old[1], (TZdarzenieRejestruStanuPracyOld{ "a", "b   c" }));
    EXPECT_EQ(old[2], (TZdarzenieRejestruStanuPracyOld{ "  single  ", "-" }));
}
