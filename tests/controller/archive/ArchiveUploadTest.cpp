// Uploading a settings file to the simulated controller over the in-process
// port: every chosen part reaches the controller's memory and is confirmed
// once, a refused or empty upload leaves nothing that changes later writes,
// and an upload the link breaks off ends and says so.
#include "controller/CorrectionCurve.h"
#include "controller/archive/ArchiveFile.h"
#include "link/MorvPacketHeader1_t_.h"
#include "tests/controller/ModelOnSimPort.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Byte of the settings image that WriteFile sets to the flags below, so that the file counts as
// one with OBD maps and a second bank.
constexpr int FeatureAddress = 118;
constexpr std::uint8_t ObdMapsAndSecondBank = 0x50;
// The three correction curves follow one another from here, 16 bytes each: curve 2 starts at 128 +
// 2 * 16 = 160.
constexpr int CurveBase = 128;

// Connects a model to the simulated controller and writes a settings file whose contents differ
// from what the controller holds. A test chooses parts, loads the file and compares the
// controller's pages with File, the sections as read back from disk. The base class supplies the
// port, the simulator and the event record.
class ArchiveUpload : public ModelOnSimPort {
protected:
    void SetUp() override
    {
        // The changed identification has to be in place before the base SetUp and Connect run,
        // since the model learns the controller's features while connecting.
        QByteArray identification = Sim.Identification();
        identification[74] = 2; // a multiplier block of 512 bytes
        Sim.SetIdentification(identification);
        ModelOnSimPort::SetUp();
        Model.Maps().OnExpandCorrectionCurve = TClosure<void(int, const std::uint8_t*)>(this, &ArchiveUpload::Expand);
        Connect();
        FileName = Folder.filePath("upload.Set");
        WriteFile();
    }

    void Connect()
    {
        Model.StartConnectProcedure(true, true);
        // Waits for stage 10 with nothing left to send. A timeout ends just this method, but
        // googletest does not run the test body after a fatal failure in SetUp. The events of
        // connecting are cleared so that later counts start at zero.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Model.ConnectStage() == 10 && Idle(); }, 60000));
        ClearEvents();
    }

    // A stand-in for the map chart's expander: a table that tells the curve
    // and the image it came from.
    void Expand(int Curve, const std::uint8_t* SettingsImage)
    {
        // The 16 curve bytes repeat along the table and k is added, wrapping at 256. For curve 1
        // and k = 17 the entry is SettingsImage[145] + 17, so a wrong curve or a wrong image gives
        // a different table.
        for (int k = 0; k < 256; ++k)
            Model.CorrectionBuffer[k] = static_cast<std::uint8_t>(SettingsImage[CurveBase + 16 * Curve + k % 16] + k);
    }
    // The table Expand should have produced, computed from a section of the file. Both formulas
    // must stay the same, or the comparisons with the controller's pages fail.
    static QByteArray Expanded(const QByteArray& SettingsImage, int Curve)
    {
        QByteArray table(256, '\0');
        for (int k = 0; k < 256; ++k)
            table[k] = static_cast<char>(SettingsImage[CurveBase + 16 * Curve + k % 16] + k);
        return table;
    }

    // A settings file of random images for a controller with OBD maps and a
    // second bank, with a vehicle block as the controller writes it.
    void WriteFile()
    {
        TSterownik source{ TControllerEventHandler() };
        // A fixed seed gives the same file on every run, so a failure can be repeated.
        QRandomGenerator random(23);
        auto fill = [&](auto& image) {
            for (auto& b : image)
                b = static_cast<std::uint8_t>(random.generate());
        };
        fill(source.Settings);
        // Has to follow the random fill, which would otherwise overwrite the feature flags.
        source.Settings[FeatureAddress] = ObdMapsAndSecondBank;
        fill(source.Multiplier);
        fill(source.PetrolMap);
        fill(source.GasMap);
        fill(source.Bank1Correction);
        fill(source.Bank2Correction);
        for (auto& map : source.ObdMaps)
            fill(map);
        const QByteArray vehicle = "$\x01VIN1\rMake\rModel\rE1\r100\r1600\r2010\r12345\rMaker\rReducer";
        std::copy(vehicle.begin(), vehicle.end(), source.VehicleBlock.begin());
        ASSERT_TRUE(source.Archives().WriteArchive(0, FileName));
        // The expected sections are read back from the written file instead of being gathered from
        // source, so they have the sizes and order that an upload works with.
        File = ArchiveFile::Read(ArchiveFile::Load(FileName), 0, source.Archives().ArchiveLayout).Sections;
    }

    // The upload ends as the main window ends it: when the last write is confirmed.
    void FinishWhenConfirmed()
    {
        // Compares the two counters at each confirmation and ends the upload once they agree.
        // Install it before LoadArchive so that no confirmation is missed; without it, tests
        // waiting for Finished time out.
        EventHook = [this](int Code) {
            if (Code == ceArchiveBlockConfirmed
                && Model.Archives().GetUploadedBlockCount() == Model.Archives().GetUploadBlockCount()) {
                Finished = true;
                Model.Archives().FinishArchiveUpload();
            }
        };
    }

    // Area and page of every memory write the program sent since From.
    std::vector<std::uint8_t> WritesSince(std::size_t From) const
    {
        std::vector<std::uint8_t> messages;
        for (std::size_t i = From; i < Port->Writes().size(); ++i) {
            const QByteArray& bytes = Port->Writes()[i];
            // One entry of Writes() may hold several packets back to back. The condition makes
            // sure a whole header is there before the cast, and the length in that header leads to
            // the next packet.
            for (qsizetype at = 0; at + qsizetype(MorvPacketHeader1_t_::DataOffset) <= bytes.size();) {
                const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(bytes.constData() + at);
                // A length of zero would keep the walk on the same packet for ever. The break
                // gives up the rest of this entry; the next one is still searched.
                if (!header->IsValid() || header->GetPacketLength() == 0)
                    break;
                // Context 2 marks a memory write. Its message byte has the area in the high half
                // and the page in the low half: 0x32 is area 3, page 2.
                if (header->Dev.Context() == 2)
                    messages.push_back(header->Msg);
                at += header->GetPacketLength();
            }
        }
        return messages;
    }

    QByteArray Section(int Number, int Size) const { return File[Number].left(Size); }

    QTemporaryDir Folder;
    QString FileName;
    ArchiveFormat::TSections File;
    bool Finished = false;
};

TEST_F(ArchiveUpload, EveryChosenPartReachesTheControllerAndIsConfirmedOnce)
{
    using namespace ArchiveFormat;
    FinishWhenConfirmed();
    Model.Archives().ArchiveParts.fill(1);
    // Taken before the load, so that the writes made while connecting are left out.
    const std::size_t from = Port->Writes().size();
    Model.Archives().LoadArchive(0, FileName, true);
    EXPECT_EQ(Model.Archives().GetUploadBlockCount(), 14);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Finished && Model.ConnectStage() == 10 && Idle(); }, 30000));

    std::vector<std::uint8_t> writes = WritesSince(from);
    writes.erase(std::remove_if(writes.begin(), writes.end(), [](std::uint8_t m) { return m >> 4 == 5; }),
        writes.end()); // the change-history records that the writes add
    ASSERT_GE(writes.size(), 14u);
    // Writes may follow the upload, so just the first 14 are compared. The check before it
    // matters: on a shorter list resize would add zeros instead of cutting.
    writes.resize(14);
    // The order is part of the check. Settings go first, each fuel's main map is followed by its
    // two OBD maps (0xC0, 0x30, 0x32, then 0xD0, 0x31, 0x33), and the three expanded curves come
    // last.
    EXPECT_EQ(writes,
        (std::vector<std::uint8_t>{ 0x80, 0xB0, 0x70, 0xC0, 0x30, 0x32, 0xD0, 0x31, 0x33, 0x40, 0xA0, 0x90, 0x91,
            0x92 }));
    EXPECT_EQ(Count(ceArchiveBlockConfirmed), 14);
    EXPECT_EQ(Count(ceArchiveUploadStarted), 1);

    // A page can hold less than the section in the file: the multiplier section has 512 bytes, of
    // which page 0 shows the first 256.
    const struct {
        int Area, Page;
        QByteArray Expected;
        // clang-format off
    } blocks[] = {
        { 8, 0, Section(secSettings, 256) }, { 11, 0, Section(secMultiplier, 256) },
        { 7, 0, Section(secVehicleInfo, 256) },
        { 12, 0, Section(secPetrolMap, 500) }, { 13, 0, Section(secGasMap, 500) },
        { 3, 0, Section(secObdPetrolMap, 500) }, { 3, 1, Section(secObdGasMap, 500) },
        { 3, 2, Section(secObdPetrolMap2, 500) }, { 3, 3, Section(secObdGasMap2, 500) },
        { 4, 0, Section(secRpmCorrection2, 500) }, { 10, 0, Section(secRpmCorrection1, 500) },
        { 9, 0, Expanded(File[secSettings], 0) }, { 9, 1, Expanded(File[secSettings], 1) },
        { 9, 2, Expanded(File[secSettings], 2) },
    };
    // clang-format on
    for (const auto& b : blocks)
        EXPECT_EQ(Sim.Page(b.Area, b.Page), b.Expected) << "area " << b.Area << " page " << b.Page;
    EXPECT_FALSE(Model.Archives().ArchiveApply());
}

TEST_F(ArchiveUpload, CorrectionsAloneAreExpandedFromTheFilesCurves)
{
    FinishWhenConfirmed();
    // Entries 5 to 7 select the three correction tables, one block each.
    Model.Archives().ArchiveParts = { 0, 0, 0, 0, 0, 1, 1, 1 };
    // Without this difference the test could not tell whether the tables were expanded from the
    // file's curves or from those the model already holds.
    ASSERT_NE(QByteArray(reinterpret_cast<const char*>(Model.Settings.data()) + CurveBase, 48),
        File[ArchiveFormat::secSettings].mid(CurveBase, 48));
    const QByteArray settings = Sim.Page(8, 0);
    Model.Archives().LoadArchive(0, FileName, true);
    EXPECT_EQ(Model.Archives().GetUploadBlockCount(), 3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Finished && Model.ConnectStage() == 10 && Idle(); }, 30000));
    // The start event came once when all parts were chosen; for corrections alone it must not
    // come, though each block is still confirmed.
    EXPECT_EQ(Count(ceArchiveUploadStarted), 0);
    EXPECT_EQ(Count(ceArchiveBlockConfirmed), 3);
    for (int curve = 0; curve < 3; ++curve)
        EXPECT_EQ(Sim.Page(9, curve), Expanded(File[ArchiveFormat::secSettings], curve)) << "curve " << curve;
    EXPECT_EQ(Sim.Page(8, 0), settings) << "the settings were not chosen";
}

TEST_F(ArchiveUpload, WithoutAChartTheModelExpandsTheFilesCurvesItself)
{
    FinishWhenConfirmed();
    Model.Maps().OnExpandCorrectionCurve = {};
    // A buffer of one constant value makes it visible if the old table were sent instead of a
    // newly expanded one.
    Model.CorrectionBuffer.fill(0x80);
    Model.Archives().ArchiveParts = { 0, 0, 0, 0, 0, 1, 1, 1 };
    Model.Archives().LoadArchive(0, FileName, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Finished && Model.ConnectStage() == 10 && Idle(); }, 30000));
    const auto* settings = reinterpret_cast<const std::uint8_t*>(File[ArchiveFormat::secSettings].constData());
    for (int curve = 0; curve < 3; ++curve) {
        // With the hook removed, the expected table comes from CorrectionCurve::Expand applied to
        // the file's settings, not from the fixture's own formula.
        QByteArray expected(256, '\0');
        CorrectionCurve::Expand(settings, CorrectionCurve::Base(curve),
            reinterpret_cast<std::uint8_t*>(expected.data()));
        EXPECT_EQ(Sim.Page(9, curve), expected) << "curve " << curve;
    }
}

TEST_F(ArchiveUpload, PathsThatStartNoUploadLeaveLaterWritesAlone)
{
    QByteArray damaged = ArchiveFile::Load(FileName);
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x20);
    const QString damagedName = Folder.filePath("damaged.Set");
    QFile file(damagedName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    // Version 7 is written with the size row of layout 6, so the file is well formed and is turned
    // down for its version alone.
    TArchiveContent newer;
    newer.Version = 7;
    const QString newerName = Folder.filePath("newer.Set");
    ArchiveFile::Save(newerName,
        ArchiveFile::Write(newer, Model.Archives().ArchiveLayout[6], QDateTime::currentDateTime()));

    // Both dialogs agree to everything and name the good file, so the fuel state is what stops the
    // two cases on gas.
    Model.Archives().OnOpenArchiveDialog
        = [this](const QString&, const QString&, const QString&, const QString&) { return FileName; };
    Model.Archives().OnArchivePartsDialog = [](bool, int& Mode, std::array<bool, TControllerArchives::apCount>& Parts) {
        Mode = 1;
        Parts.fill(true);
        return true;
    };
    // The fuel state is set back right after the call, since the cases share one model and the
    // table write that follows belongs to normal operation.
    auto onGas = [this](void (TControllerArchives::*Open)()) {
        Model.FuelState = 1;
        (Model.Archives().*Open)();
        Model.FuelState = 0;
    };
    const struct {
        const char* What;
        std::function<void()> Open;
        int LastEvent;
        // clang-format off
    } cases[] = {
        { "refused on gas", [&] { onGas(&TControllerArchives::OpenSettingsArchive); }, ceArchiveRefusedOnGas },
        { "quick upload refused on gas", [&] { onGas(&TControllerArchives::QuickUploadSettings); }, ceArchiveRefusedOnGas },
        { "unreadable file", [&] { Model.Archives().LoadArchive(0, Folder.filePath("missing.Set"), true); }, ceArchiveUnreadable },
        { "damaged file", [&] { Model.Archives().LoadArchive(0, damagedName, true); }, ceArchiveInvalid },
        { "newer layout", [&] { Model.Archives().LoadArchive(0, newerName, true); }, ceArchiveNewerLayout },
        { "nothing chosen", [&] { Model.Archives().ArchiveParts.fill(0); Model.Archives().LoadArchive(0, FileName, true); }, ceArchiveLoaded },
    };
    // clang-format on
    std::uint8_t fill = 0x40;
    // The cases run one after another on the same connection, so anything a case leaves behind
    // would also disturb the next.
    for (const auto& c : cases) {
        ClearEvents();
        c.Open();
        EXPECT_EQ(Events.back(), c.LastEvent) << c.What;
        EXPECT_FALSE(Model.Archives().ArchiveApply()) << c.What;
        EXPECT_EQ(Model.Archives().GetUploadBlockCount(), 0) << c.What;
        EXPECT_EQ(Model.Archives().GetUploadedBlockCount(), 0) << c.What;
        ASSERT_TRUE(Settle());

        // A correction table written later sends the table and counts nothing.
        Model.CorrectionBuffer.fill(++fill);
        ASSERT_TRUE(Model.Maps().WriteCorrectionTable(0, TWriteName(QStringLiteral("edit"))));
        ASSERT_TRUE(Settle());
        // Each case writes a new value, 0x41 in the first and 0x46 in the sixth, so a page left
        // from the case before cannot pass.
        EXPECT_EQ(Sim.Page(9, 0), QByteArray(256, char(fill))) << c.What;
        EXPECT_EQ(Count(ceArchiveBlockConfirmed), 0) << c.What;
    }
}

TEST_F(ArchiveUpload, AnUploadTheLinkBreaksOffEndsAndSaysSo)
{
    // Takes the link away from within the first confirmation, with 13 of the 14 blocks still open.
    // The count keeps the second event of this kind from doing it again.
    EventHook = [this](int Code) {
        if (Code == ceArchiveBlockConfirmed && Count(Code) == 1)
            Port->Vanish();
    };
    Model.Archives().ArchiveParts.fill(1);
    Model.Archives().LoadArchive(0, FileName, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Count(ceLinkClosed) == 1; }, 60000));
    // The break is reported through the same event as a confirmation, with usBrokenOff as its
    // argument. A handler that counts events without looking at the argument would take it for a
    // confirmed block.
    EXPECT_EQ(ArgumentsOf(ceArchiveBlockConfirmed), (std::vector<std::intptr_t>{ usConfirmed, usBrokenOff }));
    EXPECT_FALSE(Model.Archives().ArchiveApply());
    // Nothing here calls FinishArchiveUpload, so the model has to clear both counters itself when
    // the link goes.
    EXPECT_EQ(Model.Archives().GetUploadBlockCount(), 0);
    EXPECT_EQ(Model.Archives().GetUploadedBlockCount(), 0);
}

} // namespace
