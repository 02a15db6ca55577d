// A controller firmware upload from the firmware page against the simulated
// controller over the paced pseudo-terminal: the row's image reaches the
// boot loader byte for byte, every question the user declines leaves the
// controller untouched, and a line pulled halfway ends in the failure text.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwareLists.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TPortMenu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

// Runs uploads against a controller that is already connected and sending live data, the opposite
// starting point to an upload during identification. SetUp connects through the port menu, builds
// an image for the connected device, writes it to the Firmware folder and has the page list it, so
// each test starts with that image in the grid's first row. The tests then double-click the row or
// pick a file, disturb the line where needed, and compare the boot loader's bytes with Image.
// Controller state is reached through Line.WithController, while the outcome is read from the
// window's texts and the model.
class FirmwareUploadOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would use a window or line that was never set up.
        if (HasFatalFailure())
            return;
        Gui->ProgramFolder = Folder.path();
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("Firmware")));
        TMenuItem* port = OfferThePtyPort();
        ASSERT_NE(port, nullptr);
        MenuClicks::Click(port);
        ASSERT_TRUE(LiveDataFlow());
        quint32 device = 0;
        Line.WithController(
            [&](SimController& c) { device = qFromLittleEndian<quint32>(c.Identification().constData() + 2); });
        // The simulated controller runs as a master: its images are master images.
        Image = FirmImageBuilder::ControllerImageFor(device, 30, 1, 26, { 12, 1, 0, 0, 0 }, 6);
        QFile file(Folder.filePath(QStringLiteral("Firmware/new.img")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Image);
        file.close();
        // The file was written after the connection was made, so the page is told to list the
        // folder again. The path is then checked, because every double-click below relies on this
        // image being in the first row.
        QTest::mouseClick(Gui->FirmwarePage().Button2->Button(), Qt::LeftButton);
        ASSERT_EQ(Grid().Cells(3, 1), file.fileName());
    }
    TAdvStringGrid& Grid() { return *Gui->FirmwarePage().asgridFirmware; }
    // The upload's questions are asked before this returns, so a ScriptedDialogs must already
    // exist when it is called. The callers read its messages straight afterwards without waiting.
    void DoubleClickRow()
    {
        QTableWidget* table = Grid().Table();
        const QPoint at = table->visualItemRect(table->item(0, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    // Copies the bytes out inside the callback, so the tests can poll the progress as well as
    // compare the final content.
    QByteArray Received()
    {
        QByteArray received;
        Line.WithController([&](SimController& c) { received = c.BootLoader().Received(); });
        return received;
    }
    QString Text(int Section, int Key)
    {
        return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(Section, Key, 3));
    }

    // Kept as built, header included, so the tests can cut out the payload they expect the boot
    // loader to hold.
    QByteArray Image;
};

TEST_F(FirmwareUploadOnPty, RowsImageReachesTheBootLoaderWhole)
{
    // The panel's repeat requests would come between the blocks.
    Model().SetRepeatTimer(true);
    // Used only in the failure text below: it tells a timer the upload failed to stop from one
    // that was not running beforehand.
    const bool timerRan = Model().RepeatTimer()->Enabled();
    TGaugeWindows& gauges = Gui->LiveViews().Gauges();
    gauges.Toggle(1);
    // The dial has to be on screen first, or finding it hidden after the double-click would prove
    // nothing.
    ASSERT_TRUE(gauges.Find(1)->isVisible());
    ScriptedDialogs dialogs;
    DoubleClickRow();
    EXPECT_FALSE(Model().RepeatTimer()->Enabled()) << "it ran before: " << timerRan;
    EXPECT_TRUE(Gui->FirmwareMode());
    EXPECT_FALSE(gauges.Find(1)->isVisible()) << "the dials rest while the boot loader runs";
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text, Text(11, 6)) << "the last question asks to proceed";
    EXPECT_TRUE(WaitFor([&] { return Gui->memoInfoBoot->Text() == Text(11, 8); }))
        << Gui->memoInfoBoot->Text().toStdString();
    // Six blocks of 256 bytes follow the 32-byte header, so offsets 32 to 1567 are compared.
    EXPECT_EQ(Received(), Image.mid(32, 6 * 256));
    // The message line said so too; the controller's return then cleared it.
    const auto& history = Gui->MessageHistory();
    EXPECT_TRUE(
        std::any_of(history.begin(), history.end(), [&](const auto& Record) { return Record.Text == Text(11, 8); }));
}

TEST_F(FirmwareUploadOnPty, DecliningAnyQuestionSendsNothing)
{
    // Each question the upload asks, declined in turn, until all are
    // accepted and the upload goes.
    std::size_t declined = 0;
    // Pass n accepts n questions and cancels the next. With two questions in all, passes 0 and 1
    // see one and two messages and are cancelled; pass 2 also sees two, its Cancel is left unused,
    // and as 2 <= 2 the loop ends with that upload running.
    for (;; ++declined) {
        ScriptedDialogs dialogs;
        for (std::size_t k = 0; k < declined; ++k)
            dialogs.Answer(IDOK);
        dialogs.Answer(IDCANCEL);
        DoubleClickRow();
        if (dialogs.Messages().size() <= declined)
            break;
        // A cancelled upload must not leave its prepared image behind, as a waiting image could
        // still be sent later.
        EXPECT_TRUE(Model().Upload().Image().isEmpty()) << "declined question " << declined + 1;
        EXPECT_FALSE(Gui->FirmwareMode());
        // Bounds the loop: if a sixth question is declined, the test fails instead of going round
        // for ever.
        ASSERT_LT(declined, 5u);
    }
    // Without a single question the first pass would already upload, and nothing about declining
    // would have been tested.
    EXPECT_GE(declined, 1u);
    EXPECT_TRUE(WaitFor([&] { return Gui->memoInfoBoot->Text() == Text(11, 8); }));
    EXPECT_EQ(Received(), Image.mid(32, 6 * 256)) << "only the accepted upload reached the boot loader";
}

TEST_F(FirmwareUploadOnPty, LinePulledHalfwayEndsInTheFailureText)
{
    ScriptedDialogs dialogs;
    DoubleClickRow();
    // One whole block has arrived, so the failure strikes an upload that is really under way and
    // not the switch to the boot loader.
    ASSERT_TRUE(WaitFor([&] { return Received().size() >= 256; }));
    // The cable comes out: the line hangs up halfway through the next reply.
    Line.WithController([](SimController& c) { c.Faults().Next(SimFaultScript::TFault::Vanish); });
    ASSERT_TRUE(WaitFor([&] { return Gui->memoInfoBoot->Text() == Text(10, 41); }))
        << Gui->memoInfoBoot->Text().toStdString();
    EXPECT_LT(Received().size(), 6 * 256);
    EXPECT_TRUE(Model().Upload().Image().isEmpty()) << "nothing waits for the lost controller";
    const auto& history = Gui->MessageHistory();
    // Searches the whole history, as later messages may have followed the one looked for. The
    // history is held by reference, so each call sees its current entries.
    const auto said = [&](int Section, int Key) {
        return std::any_of(history.begin(), history.end(),
            [&](const auto& Record) { return Record.Text == Text(Section, Key); });
    };
    EXPECT_TRUE(said(10, 41)) << "the message line says it failed";
    EXPECT_FALSE(said(11, 8)) << "and nothing calls it a success";
    EXPECT_NE(Model().LinkResult(), 3) << "no longer shown as connected";
}

TEST_F(FirmwareUploadOnPty, FirmwarePageShowsTheInstalledFirmwareBesideTheImages)
{
    Gui->resize(1024, 700);
    Gui->show();
    // visibleRegion is empty for a widget whose window is not shown or whose tab is not in front,
    // so the checks below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    MenuClicks::Click(Gui->menuAktualizacjaFirmware);
    ASSERT_FALSE(Gui->tbsFirmware->visibleRegion().isEmpty());
    const TEdit& installed = *Gui->edtInfoBWersjaOprogramowania;
    EXPECT_FALSE(installed.visibleRegion().isEmpty());
    EXPECT_FALSE(Grid().visibleRegion().isEmpty());
    EXPECT_EQ(installed.Text(), Gui->FirmwareLists().DescribeControllerFirmware());
    // The comparison above would also hold if both texts were empty; this one needs a real
    // description of the simulated master.
    EXPECT_TRUE(installed.Text().contains(QStringLiteral("Master"))) << installed.Text().toStdString();
}

TEST_F(FirmwareUploadOnPty, SearchAfterALostLineKeepsTheFirmwarePageAndItsFailureInView)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    ScriptedDialogs dialogs;
    DoubleClickRow();
    ASSERT_TRUE(WaitFor([&] { return Received().size() >= 256; }));
    // The line to the car is pulled: the port stays open, nothing answers.
    Line.WithController([](SimController& c) { c.Faults().Next(SimFaultScript::TFault::Silent); });
    // What the user sees, once a second while the window searches.
    struct Seen {
        // Page and Memo record whether any part of the widget was visible, and the two texts are
        // copied at the same moment, so each entry is one consistent view of the window.
        bool Page, Memo;
        QString MemoText, Line;
    };
    std::vector<Seen> searching;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        // Link result 6 is the search; seconds before it starts are left out, as the failure text
        // need not be up by then.
        if (Model().LinkResult() == 6)
            searching.push_back(
                { !Gui->tbsFirmware->visibleRegion().isEmpty(), !Gui->memoInfoBoot->visibleRegion().isEmpty(),
                    Gui->memoInfoBoot->Text(), Gui->edtpnlDolnyInfo->Text() });
    });
    look.start(1000);
    // Three samples take at least three seconds of searching; the long limit leaves time for the
    // lost line to be noticed first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return searching.size() >= 3; }, 60000)) << Model().LinkResult();
    ASSERT_TRUE(Gui->FirmwareMode());
    // The car is back, its controller still in the boot loader.
    Line.WithController([](SimController& c) { c.Faults().Recover(); });
    // Both conditions are needed: the link must have found something, and what it found must be
    // the boot loader and not the normal firmware.
    ASSERT_TRUE(WaitFor([&] { return Model().LinkResult() == 4 && Model().ActiveBlock.IsBootLoader(); }))
        << Model().LinkResult();
    // Stopped before the samples are judged, so the list no longer grows while it is read.
    look.stop();
    for (std::size_t second = 0; second < searching.size(); ++second) {
        const Seen& seen = searching[second];
        EXPECT_TRUE(seen.Page) << "second " << second;
        EXPECT_TRUE(seen.Memo) << "second " << second;
        EXPECT_EQ(seen.MemoText, Text(10, 41)) << "second " << second;
        EXPECT_EQ(seen.Line, Text(10, 41)) << "second " << second;
    }
    EXPECT_FALSE(Gui->tbsFirmware->visibleRegion().isEmpty()) << "the boot loader's page";

    // A second upload to the boot loader goes through whole.
    DoubleClickRow();
    // The samples above had the failure text in this memo, so the success text can only come from
    // the second upload.
    EXPECT_TRUE(WaitFor([&] { return Gui->memoInfoBoot->Text() == Text(11, 8); }))
        << Gui->memoInfoBoot->Text().toStdString();
    // The broken upload had already delivered at least 256 bytes. Equality holds only if those are
    // not still standing in front of the second upload's data.
    EXPECT_EQ(Received(), Image.mid(32, 6 * 256));
}

TEST_F(FirmwareUploadOnPty, FileForAnotherDeviceIsRefused)
{
    // Lies outside the Firmware folder and is chosen through the file dialog, so the refusal is
    // tested apart from the grid's listing.
    QFile file(Folder.filePath(QStringLiteral("other.img")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FirmImageBuilder::ControllerImageFor(0x0BADF00D, 30, 0, 26, { 12, 1, 0, 0, 0 }, 6));
    file.close();
    // Another device's image is named so; a file that gives nothing to read
    // is named damaged.
    const std::pair<QString, int> cases[]
        = { { file.fileName(), 106 }, { Folder.filePath(QStringLiteral("missing.img")), 34 }, { Folder.path(), 34 } };
    // Each path goes through the same button with fresh dialogs, so the single file request and
    // the single message belong to that path alone. The folder stands for a path that exists but
    // cannot be read as a file.
    for (const auto& [path, text] : cases) {
        ScriptedDialogs dialogs;
        dialogs.AnswerFile(path);
        QTest::mouseClick(Gui->FirmwarePage().Button3->Button(), Qt::LeftButton);
        // The dialog offers the images' patterns once.
        ASSERT_EQ(dialogs.FileRequests().size(), 1u);
        // value(0) gives an empty string when there are no filters, so a missing filter fails the
        // check below instead of reading past the list.
        const QString images = TDialogs::NameFilters(dialogs.FileRequests()[0].Filter).value(0);
        EXPECT_TRUE(images.endsWith(QStringLiteral(" (*.img *.morvImg)"))) << images.toStdString();
        EXPECT_EQ(images.count(QLatin1Char('(')), 1) << images.toStdString();
        ASSERT_EQ(dialogs.Messages().size(), 1u) << path.toStdString();
        EXPECT_EQ(dialogs.Messages()[0].text, Text(11, text));
        // Only the icon bits are compared; the message may carry other flags.
        EXPECT_EQ(dialogs.Messages()[0].flags & MB_ICONERROR, unsigned(MB_ICONERROR));
    }
    EXPECT_TRUE(Model().Upload().Image().isEmpty());
}

} // namespace
