// The user double-clicks the newer image the moment the firmware list shows
// it, while the connection still reads the controller and before any live
// frame: the upload completes with the image whole, over the in-process line
// and over the paced pseudo-terminal.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TMemo.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimCommPort.h"

#include <QDir>
#include <QTableWidget>
#include <QTimer>
#include <QtEndian>

namespace {

// Drives one firmware upload from the first moment the grid lists the image, with the test
// parameter choosing the line: false uses the fixture's own Sim through a SimCommPort, true uses
// the controller behind the pseudo-terminal. The image must be on disk and the watch timer running
// before the connection opens, since the click comes from inside the event loop while the
// connection is still being made. WithController hides which controller is in use, so the same
// body reads the identification beforehand and the received bytes afterwards.
class FirmwareUploadAtIdentification : public GuiOnPtyFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool OnPty() const { return GetParam(); }
    void WithController(const std::function<void(SimController&)>& Use)
    {
        if (OnPty())
            Line.WithController(Use);
        else
            Use(Sim);
    }

    SimController Sim;
};

TEST_P(FirmwareUploadAtIdentification, TheImageArrivesWhole)
{
    Gui->ProgramFolder = Folder.path();
    ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("Firmware")));
    quint32 device = 0;
    // The device number is the four bytes from offset 2, lowest byte first: 78 56 34 12 gives
    // 0x12345678. The image is built for that number, because an image for another device is
    // refused.
    WithController([&](SimController& c) { device = qFromLittleEndian<quint32>(c.Identification().constData() + 2); });
    // A master image built after the controller's own firmware.
    const QByteArray image = FirmImageBuilder::ControllerImageFor(device, 70, 1, 26, {}, 4);
    const QString path = Folder.filePath(QStringLiteral("Firmware/new.img"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();

    ScriptedDialogs dialogs;
    TAdvStringGrid& grid = *Gui->FirmwarePage().asgridFirmware;
    bool clicked = false;
    bool liveBefore = false;
    QTimer watch;
    // With an interval of 0 this runs on each pass of the event loop. The flag is set before the
    // clicks, so a timeout delivered while the double-click is being handled returns at once
    // instead of starting a second upload.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clicked || grid.Cells(3, 1) != path)
            return;
        clicked = true;
        // Sampled before the clicks, so it describes the link at the moment the upload was asked
        // for and not what the upload made of it.
        liveBefore = Model().LinkResult() == 3 || Model().LiveRecord[7] != 0;
        QTableWidget* table = grid.Table();
        const QPoint at = table->visualItemRect(table->item(0, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    });
    watch.start(0);
    if (OnPty())
        Gui->MorvConnection1->SetPortName(PortPath);
    else
        Gui->MorvConnection1->SetCommPort(new SimCommPort(Gui->MorvConnection1, &Sim));
    ASSERT_TRUE(Gui->MorvConnection1->Open());

    const QString done = Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, 8, 3));
    EXPECT_TRUE(WaitFor([&] { return Gui->memoInfoBoot->Text() == done; })) << Gui->memoInfoBoot->Text().toStdString();
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(liveBefore) << "the upload started before the first live frame";
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text, Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, 6, 3)));
    QByteArray received;
    WithController([&](SimController& c) { received = c.BootLoader().Received(); });
    // The boot loader gets the image without its first 32 bytes: four blocks of 256 make 1024
    // bytes, offsets 32 to 1055.
    EXPECT_EQ(received, image.mid(32, 4 * 256));
}

INSTANTIATE_TEST_SUITE_P(Lines, FirmwareUploadAtIdentification, ::testing::Values(false, true),
    [](const auto& Info) { return std::string(Info.param ? "PacedPty" : "InProcess"); });

} // namespace
