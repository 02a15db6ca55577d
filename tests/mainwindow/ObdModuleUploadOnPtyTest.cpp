// An OBD-module firmware upload from the module's tab against the simulated
// controller and OBD module on the paced pseudo-terminal: the image the user
// picks in the list reaches the module's boot loader byte for byte, the
// page shows the end, and the module runs its firmware again.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/mainwindow/PickObdModule.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimFirmwarePage.h"
#include "tests/support/SimObdBootLoader.h"
#include "tests/support/SimObdModule.h"

#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QtEndian>

namespace {

constexpr std::uint32_t ModuleDevice = 0x00070401;
constexpr int Blocks = 4;

class ObdModuleUploadOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Module.BootLoader = &Loader;
        qToLittleEndian(ModuleDevice, Module.Identity.data() + 10);
        Line.WithController([&](SimController& Sim) { Sim.SetObdModule(&Module); });
        Gui->ProgramFolder = Folder.path();
        // The controller reaches the vehicle too: the program asks which
        // way reads OBD, and the user picks the module.
        PickObdModule(Choice);
        Connect();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitFor([&] { return Model().Obd().Mode == 2; }));
        ASSERT_EQ(Model().Obd().Module().ImageIdentifier(), ModuleDevice) << "the module was met";
        // The image lands in the folder after the module was met: opening
        // the module's tab lists it.
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("Firmware")));
        Image = SimFirmwarePage::ObdModuleImage(Blocks, ModuleDevice);
        QFile file(Folder.filePath(QStringLiteral("Firmware/module.Img")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Image);
        file.close();
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsOBD));
        QTabBar* bar = Gui->pgctrlObd->TabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == Gui->tbsModulOBD->Caption())
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        ASSERT_EQ(Gui->pgctrlObd->ActivePage(), Gui->tbsModulOBD);
        ASSERT_EQ(Grid().Cells(3, 1), file.fileName());
    }
    TAdvStringGrid& Grid() { return *Gui->FirmwarePage().asgridFirmwareModulObd; }
    QString Text(int Section, int Key)
    {
        return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(Section, Key, 3));
    }
    template <typename T>
    T FromModule(const std::function<T()>& Read)
    {
        T value{};
        Line.WithController([&](SimController&) { value = Read(); });
        return value;
    }

    ScriptedDialogs Choice;
    SimObdModule Module{ 6 };
    SimObdBootLoader Loader;
    QByteArray Image;
};

// Counts the program's checks of the OBD way, each made as the program makes
// it.
struct ObdWayChecks {
    void Fired(TObject* Sender)
    {
        ++count;
        check(Sender);
    }
    TNotifyEvent check;
    int count = 0;
};

TEST_F(ObdModuleUploadOnPty, ThePickedImageReachesTheModuleWhole)
{
    // Counted once the check the connection started has been made.
    ASSERT_TRUE(WaitFor([&] { return !Gui->tmrObslugaOBD->Enabled(); }));
    ObdWayChecks checks{ Gui->tmrObslugaOBD->OnTimer() };
    Gui->tmrObslugaOBD->SetOnTimer(TNotifyEvent(&checks, &ObdWayChecks::Fired));
    ScriptedDialogs dialogs;
    QTableWidget* table = Grid().Table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    QTest::mouseClick(Gui->FirmwarePage().btnWgrajFirmwareOBD->Button(), Qt::LeftButton);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, Text(11, 6));
    EXPECT_EQ(Gui->memModulOBDInfo->Text(), Text(10, 67));
    EXPECT_EQ(Gui->pbarAktualizacjaObd->Max(), 32 + Blocks * 256);

    EXPECT_TRUE(WaitFor([&] { return Gui->memModulOBDInfo->Text() == Text(11, 8); }))
        << Gui->memModulOBDInfo->Text().toStdString();
    EXPECT_EQ(FromModule<QByteArray>([&] { return Loader.Loader().Received(); }), Image.mid(32, Blocks * 256));
    EXPECT_TRUE(WaitFor([&] { return !FromModule<bool>([&] { return Loader.Active(); }); }))
        << "the module is sent back to its firmware";
    EXPECT_EQ(Gui->pbarAktualizacjaObd->Position(), Gui->pbarAktualizacjaObd->Min());
    // The way is checked again once the module is back: the check's timer
    // fires once and stops, so its firing is what a loaded machine sees.
    EXPECT_TRUE(WaitFor([&] { return checks.count > 0; })) << "the OBD way is checked again";
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "no word after the question";
}

} // namespace
