// A firmware file the user picks that holds no whole image (empty, cut
// short, gone, a folder, a pipe that would never end) is refused with one
// clear message on each of the three pages, the file named damaged, not as
// one for another device: nothing reaches the controller, the OBD module or
// the switch panel, and the pages stay ready for the next file.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "tests/mainwindow/PickObdModule.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimFirmwarePage.h"
#include "tests/support/SimObdBootLoader.h"
#include "tests/support/SimObdModule.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtEndian>
#include <sys/stat.h>

namespace {

constexpr std::uint32_t ModuleDevice = 0x00070401;
constexpr int Damaged = 34;

enum TDevice { ControllerFile, ObdModuleFile, PanelFile };
enum TFileKind { EmptyFile, CutShort, Gone, Directory, Fifo };

struct TRefusedCase {
    const char* Name;
    TFileKind Kind;
};

class FirmwareFileRefused : public SwitchPanelFixture, public ::testing::WithParamInterface<TRefusedCase> {
protected:
    void SetUp() override
    {
        SwitchPanelFixture::SetUp();
        Module.BootLoader = &Loader;
        qToLittleEndian(ModuleDevice, Module.Identity.data() + 10);
        Sim.SetObdModule(&Module);
        // Asked which way reads OBD, the user picks the module.
        PickObdModule(Choice);
        ConnectDigitalPanel();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().Obd().Mode == 2; }, 60000));
        ASSERT_EQ(Model().Obd().Module().ImageIdentifier(), ModuleDevice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->FirmwarePage().Button11->Enabled(); }, 30000));
    }
    // The file of the case, made from a whole image for the device.
    QString Make(TFileKind Kind, TDevice Device)
    {
        const QString path = Folder.filePath(QStringLiteral("picked-%1.img").arg(Device));
        QByteArray image = Device == ControllerFile ? FirmImageBuilder::ControllerImageFor(
                               qFromLittleEndian<quint32>(Sim.Identification().constData() + 2), 70, 1, 26, {}, 4)
            : Device == ObdModuleFile ? SimFirmwarePage::ObdModuleImage(4, ModuleDevice)
                                      : FirmImageBuilder::SwitchImage(75 + 6 * 64);
        switch (Kind) {
        case EmptyFile:
            image.clear();
            break;
        case CutShort:
            image.chop(10);
            break;
        case Gone:
            return path;
        case Directory:
            EXPECT_TRUE(QDir(Folder.path()).mkpath(path));
            return path;
        case Fifo:
            EXPECT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
            return path;
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        return path;
    }
    QString Text(int Key) const { return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, Key, 3)); }

    ScriptedDialogs Choice;
    SimObdModule Module{ 6 };
    SimObdBootLoader Loader;
};

TEST_P(FirmwareFileRefused, NothingIsSentAndThePageStaysReady)
{
    const TRefusedCase& c = GetParam();
    TFirmwarePage& page = Gui->FirmwarePage();
    TButton* const choose[] = { page.Button3, page.Button4, page.Button11 };
    for (TDevice device : { ControllerFile, ObdModuleFile, PanelFile }) {
        SCOPED_TRACE(device);
        ScriptedDialogs dialogs;
        dialogs.AnswerFile(Make(c.Kind, device));
        ASSERT_TRUE(choose[device]->Enabled());
        QTest::mouseClick(choose[device]->Button(), Qt::LeftButton);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text, Text(Damaged));
        EXPECT_EQ(dialogs.Messages().back().flags & MB_ICONERROR, unsigned(MB_ICONERROR));
        EXPECT_TRUE(Model().Upload().Image().isEmpty());
        EXPECT_FALSE(Gui->FirmwareMode());
        EXPECT_TRUE(choose[device]->Enabled());
    }
    for (TButton* upload : { page.btnWgrajFirmware, page.btnWgrajFirmwareOBD, page.btnWymianaFirmwareCentralka })
        EXPECT_TRUE(upload->Enabled());
    EXPECT_FALSE(Sim.BootLoader().Active());
    EXPECT_FALSE(Loader.Active());
    EXPECT_FALSE(Panel().InBootLoader());
    EXPECT_TRUE(Panel().Firmware.isEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, FirmwareFileRefused, ::testing::Values(
    TRefusedCase{ "Empty", EmptyFile },
    TRefusedCase{ "Truncated", CutShort },
    TRefusedCase{ "Vanished", Gone },
    TRefusedCase{ "Folder", Directory },
    TRefusedCase{ "Pipe", Fifo }),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

} // namespace
