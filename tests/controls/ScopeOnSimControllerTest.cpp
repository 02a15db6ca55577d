// The oscilloscope fed by the model from the simulated controller, and the
// recording it holds saved and loaded back through the model's archive.
#include "ScopeFixture.h"
#include "controller/archive/ArchiveFormat.h"
#include "controller/archive/TArchiveContent.h"
#include "tests/controller/ModelOnSimPort.h"
#include "tests/support/SimEngine.h"

#include <QTemporaryDir>

namespace {

// Both scopes, the live one and the reloaded one, get their channel from the same helper, so a
// difference between their legends can come only from the records.
class ScopeOnSimController : public ModelOnSimPort {
protected:
    // The engine-speed channel: item A's speed word in tens of rpm.
    static wykres* SpeedChannel(TScope& Scope)
    {
        // Starts from the byte channel and turns it into a word one: value type 0 reads two bytes,
        // low byte first. A raw 250 times the factor 10 shows as 2500.
        wykres* speed = ByteChannel(Scope, 1, 12);
        speed->Name = QStringLiteral("RPM");
        speed->ValueType = 0;
        speed->Factor = 10;
        speed->PixelScale = 1.0 / 1000;
        return speed;
    }
    // The rightmost 138 pixels of the chart, which for a width of 600 is x from 462 to 599.
    static QImage Legend(TScope& Scope) { return Rendered(Scope).copy(Scope.Width() - 138, 0, 138, Scope.Height()); }

    SimEngine Engine;
};

TEST_F(ScopeOnSimController, LiveRecordsFeedTheScopeAndTheRecordingLoadsBack)
{
    Sim.SetEngine(&Engine);
    Engine.State.Speed = 2500;
    auto scope = MakeScope(600, 400);
    wykres* speed = SpeedChannel(*scope);
    scope->StartLive(TSterownik::LiveRecordSize, 100);
    EventHook = [&](int Code) {
        if (Code == ceLiveData)
            scope->AddRecord(Model.LiveRecord.data());
    };
    Model.StartConnectProcedure(true, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope->RecordCount() >= 5; }, 60000));
    // No more records may come in from here on, or the scope would move away from what is saved
    // and compared below.
    EventHook = nullptr;
    EXPECT_EQ(TScope::RawToValue(speed, scope->GetRawValue(speed, scope->Position())), 2500);
    scope->SetBrowseMode(true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.Scope"));
    // Answers the save dialog with a fixed path, so the test runs unattended.
    Model.Archives().OnSaveArchiveDialog
        = [&](const QString&, const QString&, const QString&, const QString&) { return path; };
    // Kept in a variable because the archive call below reads through a pointer into it.
    const QByteArray bytes = scope->RecordedBytes();
    ASSERT_TRUE(Model.Archives().StoreRecordingArchive(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::int32_t>(bytes.size()), Model.Archives().ControllerContent()));

    auto loaded = MakeScope(600, 400);
    SpeedChannel(*loaded);
    // Must be in place before LoadArchive, since the event is already counted when that call
    // returns. The period and record size repeat those given to StartLive.
    EventHook = [&](int Code) {
        if (Code == ceRecordingLoaded)
            loaded->LoadRecords(Model.ScopeBuffer.data(),
                static_cast<std::uint32_t>(Model.Archives().RecordingLoadedCount), 100, TSterownik::LiveRecordSize);
    };
    Model.Archives().LoadArchive(ArchiveFormat::RecordingKind, path, false);
    ASSERT_EQ(Count(ceRecordingLoaded), 1);
    EXPECT_EQ(loaded->RecordCount(), scope->RecordCount());
    EXPECT_EQ(loaded->Position(), scope->Position());
    EXPECT_EQ(Legend(*loaded), Legend(*scope));
}

TEST_F(ScopeOnSimController, AShortReplyLeavesNoStaleBytes)
{
    // A non-zero fill, so that bytes left over from the full reply can be told from cleared ones.
    // After the second reply of 20 bytes, byte 19 still comes from a reply and byte 20 onwards
    // must be zero, up to LiveRecordKeptFrom.
    std::vector<std::uint8_t> reply(TSterownik::LiveRecordSize, 0x5A);
    Model.ProcessLiveData(reply.data(), static_cast<std::uint32_t>(reply.size()));
    Model.ProcessLiveData(reply.data(), 20);
    EXPECT_EQ(Model.LiveRecord[19], 0x5A);
    for (unsigned i = 20; i < TSterownik::LiveRecordKeptFrom; ++i)
        ASSERT_EQ(Model.LiveRecord[i], 0) << i;
}

} // namespace
