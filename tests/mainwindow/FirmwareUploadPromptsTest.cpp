// The warnings a controller upload asks before its last question, each
// under its own condition: an image for special use, an image outside the
// firmware window the controller's own firmware lies in, and an image that
// would change the controller's default settings. Declined, nothing reaches
// the controller; accepted, the upload goes on to the boot loader.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMemo.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

#include <QFile>
#include <QPushButton>
#include <QtEndian>

#include <vector>

namespace {

constexpr int SpecialUse = 100, MasterSlave = 69, ChangesDefaults = 102, OutsideWindow = 111, Proceed = 6;
// Hardware numbers of the controller's own firmware: 90 lies inside the
// firmware window, 50 before it.
constexpr quint8 InsideWindow = 90, BeforeWindow = 50;
constexpr int IdentityHardware = 47;
// Where the settings' defaults lie in an image that keeps them: any byte
// offset counts.
constexpr int DefaultsAt = 100;

struct TPromptCase {
    const char* Name;
    quint8 Hardware;
    quint8 Version;
    int Blocks;
    bool KeepsDefaults;
    std::vector<int> Answers; // the rest are OK
    std::vector<int> Asked;
    bool Sent;
};

class FirmwareUploadPrompts : public GuiOnSimFixture, public ::testing::WithParamInterface<TPromptCase> {
protected:
    void SetUp() override
    {
        QByteArray identification = Sim.Identification();
        identification[IdentityHardware] = static_cast<char>(GetParam().Hardware);
        Sim.SetIdentification(identification);
        GuiOnSimFixture::SetUp();
    }
    QString Text(int Key) const { return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, Key, 3)); }
    // The controller's defaults and flags of settings 0 to 127, four bytes
    // apart, in the image's payload.
    QByteArray Payload(const TPromptCase& Case) const
    {
        QByteArray plain = FirmImageBuilder::SamplePayload(Case.Blocks);
        if (Case.KeepsDefaults)
            for (int setting = 0; setting < 128; ++setting) {
                plain[DefaultsAt + 4 * setting] = static_cast<char>(Gui->Controller()->Limits[4 * setting]);
                plain[DefaultsAt + 4 * setting + 1] = static_cast<char>(Gui->Controller()->Limits[4 * setting + 1]);
            }
        return plain;
    }
};

TEST_P(FirmwareUploadPrompts, EachWarningAsksUnderItsConditionAndCancelSendsNothing)
{
    const TPromptCase& c = GetParam();
    const quint32 device = qFromLittleEndian<quint32>(Sim.Identification().constData() + 2);
    // The simulated controller runs as a master: its images are master images.
    const QByteArray image = FirmImageBuilder::ControllerImageFor(device, c.Version, 1, 26, {}, Payload(c));
    QFile file(Folder.filePath(QStringLiteral("new.img")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();

    ScriptedDialogs dialogs;
    for (int answer : c.Answers)
        dialogs.Answer(answer);
    dialogs.AnswerFile(file.fileName());
    QTest::mouseClick(Gui->FirmwarePage().Button3->Button(), Qt::LeftButton);

    std::vector<QString> asked;
    for (const auto& message : dialogs.Messages()) {
        asked.push_back(message.text);
        if (message.text != Text(Proceed) && message.text != Text(MasterSlave)) {
            EXPECT_EQ(message.flags, unsigned(MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2))
                << "a warning defaults to Cancel: " << message.text.toStdString();
        }
    }
    std::vector<QString> expected;
    for (int key : c.Asked)
        expected.push_back(Text(key));
    EXPECT_EQ(asked, expected);
    if (!c.Sent) {
        EXPECT_FALSE(Gui->FirmwareMode());
        EXPECT_TRUE(Model().Upload().Image().isEmpty());
        EXPECT_FALSE(Sim.BootLoader().Active()) << "the controller was not asked for its boot loader";
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->memoInfoBoot->Text() == Text(8); }, 30000))
        << Gui->memoInfoBoot->Text().toStdString();
    EXPECT_EQ(Sim.BootLoader().Received(), image.mid(32, c.Blocks * 256));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FirmwareUploadPrompts, ::testing::Values(
    TPromptCase{ "SpecialUseDeclined", InsideWindow, 200, 6, false, { IDCANCEL }, { SpecialUse }, false },
    TPromptCase{ "SpecialUseAccepted", InsideWindow, 200, 6, false, {}, { SpecialUse, MasterSlave, Proceed }, true },
    TPromptCase{ "SpecialUseIsNotScanned", BeforeWindow, 200, 6, false, {}, { SpecialUse, MasterSlave, Proceed }, true },
    TPromptCase{ "OutsideTheWindowDeclined", InsideWindow, 30, 6, false, { IDOK, IDCANCEL }, { MasterSlave, OutsideWindow }, false },
    TPromptCase{ "OutsideTheWindowAccepted", InsideWindow, 30, 6, false, {}, { MasterSlave, OutsideWindow, Proceed }, true },
    TPromptCase{ "InsideTheWindow", InsideWindow, 70, 6, false, {}, { MasterSlave, Proceed }, true },
    TPromptCase{ "ChangedDefaultsDeclined", BeforeWindow, 30, 6, false, { IDOK, IDCANCEL }, { MasterSlave, ChangesDefaults }, false },
    TPromptCase{ "ChangedDefaultsAccepted", BeforeWindow, 30, 6, false, {}, { MasterSlave, ChangesDefaults, Proceed }, true },
    TPromptCase{ "DefaultsKept", BeforeWindow, 30, 3, true, {}, { MasterSlave, Proceed }, true },
    TPromptCase{ "TwoBlocksAreNotScanned", BeforeWindow, 30, 2, false, {}, { MasterSlave, Proceed }, true }),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

} // namespace
