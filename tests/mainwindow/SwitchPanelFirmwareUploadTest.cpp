// A switch-panel image chosen on the panel's page reaches the simulated
// panel's boot loader whole; an image for another panel prepares nothing.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMemo.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/ScriptedDialogs.h"

#include <QFile>
#include <QPushButton>

namespace {

class SwitchPanelFirmwareUpload : public SwitchPanelFixture {
protected:
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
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
        Dialogs.AnswerFile(Path);
        QTest::mouseClick(Gui->FirmwarePage().Button11->Button(), Qt::LeftButton);
    }
};

TEST_F(SwitchPanelFirmwareUpload, AFileReachesThePanelWholeAndAnotherPanelsImagePreparesNothing)
{
    ConnectDigitalPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->FirmwarePage().Button11->Enabled(); }, 5000));
    const QByteArray image = FirmImageBuilder::SwitchImage(75 + 6 * 64);
    QByteArray other = image;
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
    EXPECT_EQ(Panel().Firmware, image.mid(59, 6 * 64));
    EXPECT_TRUE(Gui->FirmwarePage().Button11->Enabled());
}

} // namespace
