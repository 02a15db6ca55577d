// A controller upload waits for petrol: on petrol the boot loader is asked
// at once, on gas the controller is asked to switch and the boot step
// follows by itself once it runs on petrol, while switching the user is
// told to try again and the prepared upload waits.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMemo.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimEngine.h"

#include <QFile>
#include <QPushButton>
#include <QtEndian>

namespace {

constexpr int Petrol = 0, Waiting = 1, Switching = 2, Gas = 3;

class FirmwareUploadWorkState : public GuiOnSimFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GuiOnSimFixture::SetUp();
        if (HasFatalFailure())
            return;
        Sim.SetEngine(&Engine);
        const quint32 device = qFromLittleEndian<quint32>(Sim.Identification().constData() + 2);
        // The simulated controller runs as a master: its images are master images.
        QFile file(Folder.filePath(QStringLiteral("new.img")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(FirmImageBuilder::ControllerImageFor(device, 30, 1, 26, { 12, 1, 0, 0, 0 }, 6));
    }
    void TearDown() override
    {
        Sim.SetEngine(nullptr);
        GuiOnSimFixture::TearDown();
    }
    QString Text(int Section, int Key) const
    {
        return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(Section, Key, 3));
    }
    bool WaitFor(const std::function<bool()>& Condition) { return QTest::qWaitFor(Condition, 30000); }

    SimEngine Engine;
};

TEST_P(FirmwareUploadWorkState, TheBootLoaderIsAskedOnlyOnPetrol)
{
    const int state = GetParam();
    Engine.SetFuelState(state);
    ASSERT_TRUE(WaitFor([&] { return Model().LiveRecord[7] != 0 && (Model().LiveRecord[8] & 3) == state; }));
    ScriptedDialogs dialogs;
    dialogs.AnswerFile(Folder.filePath(QStringLiteral("new.img")));
    QTest::mouseClick(Gui->FirmwarePage().Button3->Button(), Qt::LeftButton);
    ASSERT_FALSE(dialogs.Messages().empty());

    switch (state) {
    case Petrol:
        EXPECT_EQ(dialogs.Messages().back().text, Text(11, 6)) << "no word after the last question";
        EXPECT_TRUE(Gui->FirmwareMode());
        EXPECT_EQ(Engine.FuelSwitches(), 0);
        break;
    case Switching:
        EXPECT_EQ(dialogs.Messages().back().text, Text(11, 7));
        EXPECT_FALSE(Gui->FirmwareMode());
        EXPECT_FALSE(Model().Upload().Image().isEmpty()) << "the prepared upload waits";
        EXPECT_EQ(Engine.FuelSwitches(), 0);
        return;
    default:
        EXPECT_EQ(Gui->memoInfoBoot->Text(), Text(10, 42));
        EXPECT_FALSE(Gui->FirmwareMode());
        EXPECT_TRUE(WaitFor([&] { return Engine.FuelSwitches() == 1; })) << "the controller is asked for petrol";
        EXPECT_TRUE(WaitFor([&] { return Gui->FirmwareMode(); })) << "and the boot step follows by itself";
        EXPECT_EQ(dialogs.Messages().back().text, Text(11, 6));
        break;
    }
    EXPECT_TRUE(WaitFor([&] { return Gui->memoInfoBoot->Text() == Text(11, 8); }))
        << Gui->memoInfoBoot->Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(States, FirmwareUploadWorkState, ::testing::Values(Petrol, Waiting, Switching, Gas));

} // namespace
