// Renders the firmware lists and the help windows for people to look at:
// build/screens/firmware-*.png, about.png, update.png, report.png.
#include "GuiFixture.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TSupportReport.h"
#include "mainwindow/TUpdateDownload.h"
#include "pages/TFrmAbout.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

namespace {

// Saves the windows as pictures and hands the same pictures back, so that the test can check by
// pixels that something was really drawn.
class FirmwareScreens : public GuiFixture {
protected:
    // Runs the waiting events first, so that changes just made are in the picture, then draws the
    // window into an image. A picture that can't be saved fails the test but does not stop it, and
    // the image is still returned.
    QImage Shot(QWidget& Window, const QString& Name)
    {
        QCoreApplication::processEvents();
        const QImage image = Window.grab().toImage();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QStringLiteral("/%1.png").arg(Name)));
        return image;
    }
    void Write(const QString& Name, const QByteArray& Bytes)
    {
        // Making the folder again does no harm: mkpath also succeeds when it exists.
        QDir(Folder.path()).mkpath(QStringLiteral("Firmware"));
        QFile file(Folder.filePath(QStringLiteral("Firmware/") + Name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    // Rows of a grid that show something other than the grid's background.
    static int PaintedRows(const QImage& Image, QWidget& Window, const TAdvStringGrid& Grid)
    {
        // For each row one pixel near the corner of column 1 gives the background, and the middle
        // line of the cell is searched for another colour. A cell 100 pixels wide is searched from
        // 4 to 95, which keeps clear of its borders. Rows have to be scrolled into view, and a
        // pixel of the image has to be a pixel of the window.
        int rows = 0;
        QTableWidget* table = Grid.Table();
        for (int row = 0; row < table->rowCount(); ++row) {
            const QRect cell = table->visualItemRect(table->item(row, 1));
            // The picture shows the whole window, so the cell's corner is moved from the
            // viewport's coordinates into the window's.
            const QPoint origin = table->viewport()->mapTo(&Window, cell.topLeft());
            const QRgb background = Image.pixel(origin + QPoint(2, 2));
            bool painted = false;
            for (int x = 4; x < cell.width() - 4 && !painted; ++x)
                painted = Image.pixel(origin + QPoint(x, cell.height() / 2)) != background;
            rows += painted;
        }
        return rows;
    }
};

TEST_F(FirmwareScreens, ThreeListsTheAboutUpdateAndReportWindows)
{
    Gui->ProgramFolder = Folder.path();
    // A fixed size gives the grids the same room on each run.
    Gui->resize(1000, 700);
    Gui->Show();
    constexpr quint32 device = 0x00040500;
    auto& block = Model().ActiveBlock;
    qToLittleEndian<quint32>(device, block.Data() + TIdentyfikacjaSterownika::FirmwareId);
    block[47] = 10;
    // Four images for the device, versions 11 to 14, dated the 10th of January to the 10th of
    // April 2024. The four painted rows expected below are these.
    for (int month = 1; month <= 4; ++month)
        Write(QStringLiteral("lpg-%1.img").arg(month),
            FirmImageBuilder::ControllerImageFor(device, quint8(10 + month), 0, 24, { quint8(month), 10, 8, 0, 0 }));
    QTest::mouseClick(Gui->FirmwarePage().Button2->Button(), Qt::LeftButton);
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsFirmware));
    // The page as it stands once its texts have their room.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
    const QImage firmware = Shot(*Gui, QStringLiteral("firmware-controller"));
    EXPECT_EQ(PaintedRows(firmware, *Gui, *Gui->FirmwarePage().asgridFirmware), 4);
    // The module and the panel each with two images of their own.
    constexpr quint32 module = 0x00070401;
    // The module's number goes into its identity at byte 10 and into the images at byte 17. The
    // two have to agree for the images to be listed.
    qToLittleEndian<quint32>(module, Model().Obd().Module().Identity.data() + 10);
    for (quint8 month : { 2, 5 }) {
        QByteArray image = FirmImageBuilder::ObdModuleImage(1, 0, 2, { month, 3, 9, 0, 0 });
        qToLittleEndian<quint32>(module, image.data() + 17);
        // Gives the two images different bytes here, 2 and 5, besides their different dates.
        image[21] = static_cast<char>(month);
        Write(QStringLiteral("module-%1.Img").arg(month), image);
    }
    // The tabs are made visible before their pages are activated, the outer page first and then
    // the one inside it.
    Gui->tbsModulOBD->SetTabVisible(true);
    Gui->tbsOBD->SetTabVisible(true);
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsOBD));
    Gui->pgctrlObd->SetActivePage(Gui->tbsModulOBD);
    // Without a line the OBD level keeps the module's list off; a module
    // that answered would have it on.
    for (TControl* control :
        std::initializer_list<TControl*>{ Gui->FirmwarePage().Button4, Gui->FirmwarePage().btnWgrajFirmwareOBD,
            Gui->FirmwarePage().asgridFirmwareModulObd, Gui->FirmwarePage().Button5 })
        control->SetEnabled(true);
    QTest::mouseClick(Gui->FirmwarePage().Button5->Button(), Qt::LeftButton);
    const QImage obd = Shot(*Gui, QStringLiteral("firmware-obd-module"));
    // The controller images lie in the same folder, so two rows also show that they stay off the
    // module's list.
    EXPECT_EQ(PaintedRows(obd, *Gui, *Gui->FirmwarePage().asgridFirmwareModulObd), 2);
    Model().SwitchPanel().Info[0] = Model().SwitchPanel().Info[2] = 0x21;
    Write(QStringLiteral("panel.img"), FirmImageBuilder::SwitchImage(75 + 4 * 64));
    Gui->tbsCentralkaCyfrowa->SetTabVisible(true);
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsCentralkaCyfrowa));
    QTest::mouseClick(Gui->FirmwarePage().Button6->Button(), Qt::LeftButton);
    const QImage panel = Shot(*Gui, QStringLiteral("firmware-switch-panel"));
    EXPECT_GE(PaintedRows(panel, *Gui, *Gui->FirmwarePage().AdvStringGrid1), 1);
    // Switched on for this one picture and off again, so that the windows that follow are taken in
    // the normal state.
    Gui->SetFirmwareMode(true);
    Shot(*Gui, QStringLiteral("firmware-boot-loader"));
    Gui->SetFirmwareMode(false);

    TFrmAbout& about = *Gui->FrmAbout;
    QImage aboutImage;
    ScriptedDialogs dialogs;
    // The answer is set up before the click because the form is modal: the click does not return
    // until it closes. The picture is therefore taken inside the answer, and mrCancel then closes
    // the form.
    dialogs.AnswerForm([&](TForm& Form) {
        aboutImage = Shot(Form, QStringLiteral("about"));
        return mrCancel;
    });
    MenuClicks::Click(Gui->menuOProgramie);
    // An image that is still null means the form never opened and the answer never ran.
    ASSERT_FALSE(aboutImage.isNull());
    // The picture differs from the window's background in its middle.
    const QPoint middle = about.Image1->mapTo(&about, about.Image1->rect().center());
    EXPECT_NE(aboutImage.pixel(middle), aboutImage.pixel(4, 4));

    // Shown without waiting for an answer, so the picture can be taken straight after; the window
    // is hidden before the next one opens.
    Gui->UpdateDownload().Window().Show();
    Shot(Gui->UpdateDownload().Window(), QStringLiteral("update"));
    Gui->UpdateDownload().Window().hide();

    Gui->SupportReport().Form().Show();
    Shot(Gui->SupportReport().Form(), QStringLiteral("report"));
}

} // namespace
