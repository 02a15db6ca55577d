// A switch-panel image chosen on the panel's page reaches the simulated
// panel's boot loader whole; an image for another panel prepares nothing; a
// panel that vanishes from the bus halfway ends the upload in the failure
// text with every button back.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TProgressBar.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/ScriptedDialogs.h"

#include <QFile>
#include <QPushButton>

namespace {

// Drives the firmware page as a user does: it writes an image into a temporary folder, answers the
// file dialog with its path and clicks Button11. The upload then goes on while the test waits in
// the event loop, and the simulated panel collects the blocks in Panel().Firmware. Button11 tells
// the state of the page: it must be enabled before a file is chosen, is disabled during the upload
// and comes back when the upload ends, whole or broken off.
class SwitchPanelFirmwareUpload : public SwitchPanelFixture {
protected:
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        // The file is closed when this function returns, so its bytes are on disk before the
        // program opens the path.
        QFile file(Folder.filePath(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return file.fileName();
    }
    QString Text(int Section, int Key) const
    {
        return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(Section, Key, 3));
    }
    void Choose(const QString& Path, ScriptedDialogs& Dialogs)
    {
        // The answer has to be queued before the click, because the click itself opens the file
        // dialog.
        Dialogs.AnswerFile(Path);
        QTest::mouseClick(Gui->FirmwarePage().Button11->Button(), Qt::LeftButton);
    }
};

TEST_F(SwitchPanelFirmwareUpload, AFileReachesThePanelWholeAndAnotherPanelsImagePreparesNothing)
{
    ConnectDigitalPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->FirmwarePage().Button11->Enabled(); }, 30000));
    const QByteArray image = FirmImageBuilder::SwitchImage(75 + 6 * 64);
    QByteArray other = image;
    // Changing two bytes breaks the image's signature, so it is signed again; the refusal then
    // comes from the panel it names and not from a damaged file.
    other[16] = other[18] = 0x22;
    FirmImageBuilder::ResignSwitchImage(other);

    {
        ScriptedDialogs dialogs;
        Choose(Write(QStringLiteral("other.img"), other), dialogs);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, Text(11, 106));
        EXPECT_TRUE(Model().Upload().Image().isEmpty());
        EXPECT_TRUE(Gui->FirmwarePage().Button11->Enabled());
    }
    ScriptedDialogs dialogs;
    Choose(Write(QStringLiteral("panel.img"), image), dialogs);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Text(11, 6));
    EXPECT_FALSE(Gui->FirmwarePage().Button11->Enabled()) << "the page is busy with the upload";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gui->FirmwarePage().Memo1->Text() == Text(11, 8); }, 30000))
        << Gui->FirmwarePage().Memo1->Text().toStdString();
    // The panel receives the 6 * 64 = 384 bytes from offset 59 on; the header before them stays
    // behind.
    EXPECT_EQ(Panel().Firmware, image.mid(59, 6 * 64));
    EXPECT_TRUE(Gui->FirmwarePage().Button11->Enabled());
}

TEST_F(SwitchPanelFirmwareUpload, APanelThatVanishesHalfwayEndsInTheFailureTextWithTheButtonsBack)
{
    ConnectDigitalPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->FirmwarePage().Button11->Enabled(); }, 30000));
    constexpr int Blocks = 24;
    const QByteArray image = FirmImageBuilder::SwitchImage(75 + Blocks * 64);
    TFirmwarePage& page = Gui->FirmwarePage();
    ScriptedDialogs dialogs;
    Choose(Write(QStringLiteral("panel.img"), image), dialogs);
    // Two blocks, 128 of the 1536 bytes, have arrived by now, so the fault strikes a running
    // upload and not its start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Firmware.size() >= 2 * 64; }, 30000));
    // The panel's next reply breaks off halfway and it never speaks again.
    Panel().Faults().Next(SimFaultScript::TFault::Vanish);
    const bool ended = QTest::qWaitFor([&] { return page.Button11->Enabled(); }, 30000);
    ASSERT_TRUE(ended) << "the upload never ended";

    EXPECT_LT(Panel().Firmware.size(), Blocks * 64) << "the panel vanished before the image was whole";
    EXPECT_EQ(page.Memo1->Text(), Text(10, 41));
    // The casts give the list one element type; the three pointers differ in class and could not
    // be deduced together.
    for (const TControl* control : { static_cast<TControl*>(page.Button6), static_cast<TControl*>(page.AdvStringGrid1),
             static_cast<TControl*>(page.btnWymianaFirmwareCentralka) })
        EXPECT_TRUE(control->Enabled()) << control->Name().toStdString();
    EXPECT_TRUE(Views().Page().btnCzytajInfoCentralki->Enabled());
    EXPECT_EQ(page.pBarWymianaFirmwareCentralka->Position(), page.pBarWymianaFirmwareCentralka->Min());
    EXPECT_TRUE(Model().Upload().Image().isEmpty()) << "nothing is left waiting for the panel";
    // Nothing calls the broken upload a success, in the page or in a message.
    for (const auto& message : dialogs.Messages())
        EXPECT_NE(message.text, Text(11, 8));
}

} // namespace
