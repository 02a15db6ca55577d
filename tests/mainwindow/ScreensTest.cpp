// Renders the main window for people to look at: build/screens/main-*.png;
// the connected window talks to the simulated controller's own process.
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TPortMenu.h"
#include "mainwindow/TPortRingPictures.h"
#include "pages/TFrmKalibracjaPomijanie.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmOdczytWgrywanieUstawien.h"
#include "pages/TFrmPGKomunikaty.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "platform/devices/DeviceSetupClass.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimPtyLine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Puts the main window and its dialogs into known states, saves a picture of each and checks a few
// things a picture can prove: sizes, panel colours, and controls lying inside their windows. Shot
// saves the picture and also returns it, so a test can read pixels from the same image people will
// see. States come from three sources: saved options, values set straight into the model, and a
// live connection to a simulator process. The port menu test replaces the port sources with fixed
// lists, so its rows do not depend on the machine.
class Screens : public GuiFixture {
protected:
    QImage Shot(QWidget& Window, const char* Name)
    {
        // Handles the queued events first, so that changes made just before the call reach the
        // picture.
        QCoreApplication::processEvents();
        QImage image = Window.grab().toImage();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QStringLiteral("/main-%1.png").arg(QLatin1String(Name))));
        return image;
    }
    // The colour of a panel's face beside its caption, as the window shows it.
    static QRgb Middle(const QImage& Image, QWidget& Window, QWidget& Control)
    {
        // Six pixels from the left edge at half height, mapped from the control to the window
        // because the image covers the whole window.
        return Image.pixel(Control.mapTo(&Window, QPoint(6, Control.height() / 2)));
    }
};

TEST_F(Screens, TheStartViewTakesTheSavedBounds)
{
    {
        // The key lives only in this block, so it is released before the new window reads the
        // options.
        auto key = OpenKey();
        key->WriteInteger("7", 30);
        key->WriteInteger("8", 20);
        key->WriteInteger("9", 1024);
        key->WriteInteger("10", 700);
    }
    // The fixture's window is replaced by one that has not been created yet. The root key must be
    // set before DoCreate, or the bounds would not come from the values written above.
    Gui = std::make_unique<TFrmGui>(nullptr);
    Gui->Options().SetRootKey(Root());
    static_cast<TForm*>(Gui.get())->DoCreate();
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    const QImage start = Shot(*Gui, "start");
    // The image is in device pixels: at a ratio of 2 it measures 2048 x 1400 for a window of 1024
    // x 700.
    EXPECT_EQ(start.size(), QSize(1024, 700) * start.devicePixelRatio());
    // The anchors demand the whole caption, for example "PELM VUSK ver. 1.2.3"; a missing number
    // or a trailing word fails.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^PELM VUSK ver\\. \\d+\\.\\d+\\.\\d+$")).match(Gui->Caption()).hasMatch())
        << Gui->Caption().toStdString();
    EXPECT_EQ(QColor(Middle(start, *Gui, *Gui->pnlStanPolaczenia)), QColor(Qt::red)) << "not connected";
    EXPECT_GT(Gui->PageControlMain->width(), Gui->pnlBoczny->width());
}

TEST_F(Screens, TheWindowInEachMode)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    QImage normal = Shot(*Gui, "normal");
    EXPECT_EQ(QColor(Middle(normal, *Gui, *Gui->pnlStanPolaczenia)), QColor(Qt::red));
    EXPECT_GT(Gui->PageControlMain->width(), Gui->pnlBoczny->width());

    // No connection is open yet: the stages and link results are set by hand to bring the status
    // panel from red to grey.
    Model().SetConnectStage(1);
    Model().SetLinkResult(2, true);
    Model().SetConnectStage(4);
    Model().SetLinkResult(2, true);
    QImage connecting = Shot(*Gui, "connecting");
    EXPECT_EQ(QColor(Middle(connecting, *Gui, *Gui->pnlStanPolaczenia)), QColor(0xC0, 0xC0, 0xC0));

    Model().SetLinkResult(4, true);
    Shot(*Gui, "firmware");
    Model().SetLinkResult(1, true);

    // The simulated controller in a process of its own, its engine idling.
    QProcess tool;
    tool.start(QStringLiteral(PELM_SIM_PTY_TOOL), QStringList());
    // The wait also ends when the tool exits, so a tool that cannot start does not use up the
    // whole minute; its empty line then fails the link below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.canReadLine() || tool.state() == QProcess::NotRunning; }, 60000));
    // The tool's first line is the path of its terminal; trimming drops the line end, which would
    // otherwise become part of the link's target.
    const QString line = QString::fromLocal8Bit(tool.readLine()).trimmed();
    // The connection gets a link of a fixed name in the test's own folder, while the terminal's
    // real path may differ from run to run.
    const QString path = Folder.filePath(QStringLiteral("ttySIM"));
    ASSERT_TRUE(QFile::link(line, path)) << line.toStdString();
    {
        // The tool's controller and OBD module both reach the car's OBD: the
        // user is asked which reads it, and takes the module.
        ScriptedDialogs choice;
        // The answer is registered before the connection opens, because the form may come up at
        // any moment while the waits below run. The click sets the modal result that is handed
        // back.
        choice.AnswerForm([&](TForm& Form) {
            Shot(Form, "obd-choice");
            QTest::mouseClick(static_cast<TFrmSposobObslugiObd&>(Form).btnWyborModul->Inner(), Qt::LeftButton);
            return Form.ModalResult();
        });
        Gui->MorvConnection1->SetPortName(path);
        Gui->SerialPort1->SetSynchronousOpen(false);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, PtyConnectWait))
            << "connect stage " << Model().ConnectStage() << ", link result " << Model().LinkResult();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->pnlStanStacyjki->Tag() == 2; }, PtyConnectWait))
            << "the ignition is on";
        // This wait has to stay inside the block: the scripted answer ends with it, and a form
        // coming later would find nobody to answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !choice.Forms().empty(); }, PtyConnectWait)) << "the OBD choice";
    }
    Gui->PageControlMain->SetActivePage(Gui->tbsSterownikInformacje);
    QImage connected = Shot(*Gui, "connected");
    EXPECT_EQ(QColor(Middle(connected, *Gui, *Gui->pnlStanPolaczenia)), QColor(0xAA, 0xEE, 0xAA));

    QTest::mouseClick(Gui->btnHistoriaKomunikatow, Qt::LeftButton, {}, Gui->btnHistoriaKomunikatow->rect().center());
    TFrmPGKomunikaty& history = *Gui->MessageHistoryWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    Shot(history, "history");
    // The link is closed while the tool still runs, so the connection does not see its line
    // vanish; only then do the port's link and the process go.
    Gui->MorvConnection1->Close();
    QFile::remove(path);
    tool.terminate();
    EXPECT_TRUE(tool.waitForFinished(20000));
}

TEST_F(Screens, TheConnectionMenuOpen)
{
    ScriptedDialogs unscripted;
    using TPortList = TPortMenu::TPortList;
    // The sources are replaced before RescanPorts, which builds the rows from them. The two ports
    // differ only in name, so the ring is the difference to look for.
    Gui->PortMenu().Sources.SerialPorts = [](TPortList& List) {
        for (const char* name : { "COM1", "COM3" }) {
            TPortMenu::TPortInfo port{ QString::fromLatin1(name) };
            port.DeviceDesc = QStringLiteral("Communications Port");
            port.SystemDevice = true;
            port.ClassGuid = DeviceSetupClass::GuidOf(DeviceSetupClass::Ports);
            List.push_back(port);
        }
    };
    Gui->PortMenu().Sources.FtdiCables = [](TPortList& List) {
        TPortMenu::TPortInfo cable{ QStringLiteral("FT5XK2") };
        cable.Manufacturer = QStringLiteral("FTDI");
        cable.DeviceDesc = QStringLiteral("PELM interface cable");
        cable.SystemDevice = true;
        cable.ClassGuid = DeviceSetupClass::GuidOf(DeviceSetupClass::Usb);
        List.push_back(cable);
    };
    // A null result stands for no WLAN modules.
    Gui->PortMenu().Sources.WlanModules = [] { return nullptr; };
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Gui->RescanPorts();
    TMenuItem* chosen = nullptr;
    // Rows are found by their hint, which holds the plain port name, not by the caption.
    for (int i = 0; i < Gui->menuPolaczenie->Count(); ++i)
        if (Gui->menuPolaczenie->Items(i)->Hint() == QStringLiteral("COM3"))
            chosen = Gui->menuPolaczenie->Items(i);
    ASSERT_TRUE(chosen);
    Gui->SelectPort(chosen);
    QMenu& menu = *Gui->menuPolaczenie->SubMenu();
    // popup returns at once, where exec would block the test until the menu closed.
    menu.popup(Gui->mapToGlobal(QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage image = Shot(menu, "connection-menu");
    // The chosen port's icon carries the grey ring: more pixels of the ring's
    // colour beside its caption than beside the other port's.
    const auto ringPixels = [&](TMenuItem* Item) {
        // The row's rectangle is in the menu's coordinates, which are those of the picture; its
        // bottom is the last row of pixels, hence the <= in the loop.
        const QRect row = menu.actionGeometry(Item->Action());
        const QColor ring = TPortRingPictures::Colour(0);
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x < row.left() + 40; ++x) {
                const QColor c(image.pixel(x, y));
                // The comparison yields 0 or 1 and is added to the count. Channel differences of
                // 7, 8 and 2 sum to 17 and count as ring colour; a sum of 24 does not.
                count += std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green())
                        + std::abs(c.blue() - ring.blue())
                    < 24;
            }
        return count;
    };
    TMenuItem* other = nullptr;
    for (int i = 0; i < Gui->menuPolaczenie->Count(); ++i)
        if (Gui->menuPolaczenie->Items(i)->Hint() == QStringLiteral("COM1"))
            other = Gui->menuPolaczenie->Items(i);
    ASSERT_TRUE(other);
    // The margin allows for stray pixels of a similar colour: with 2 beside the other port, the
    // chosen one needs at least 6.
    EXPECT_GT(ringPixels(chosen), ringPixels(other) + 3);
    // The menu must be wide enough for the cable's row, made of its maker, serial name and
    // description.
    EXPECT_GE(menu.width(),
        menu.fontMetrics().horizontalAdvance(QStringLiteral("FTDI: FT5XK2 - PELM interface cable")));
    // The texts are the default language's; a "-" item is a bare separator line.
    EXPECT_EQ(Gui->ScanPorts1->Action()->text(), Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, 114, 3)));
    EXPECT_EQ(Gui->BTDevWizard->Action()->text(), Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, 115, 3)));
    // Hidden separators are left out, as they draw no line.
    int separators = 0;
    for (QAction* action : menu.actions())
        if (action->isSeparator() && action->isVisible()) {
            ++separators;
            EXPECT_TRUE(action->text().isEmpty());
        }
    EXPECT_GE(separators, 2);
    menu.close();
}

TEST_F(Screens, TheCalibrationAndTransferWindows)
{
    ScriptedDialogs unscripted;
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Reveal(Gui->btnStartKalibracja);
    QTest::mouseClick(Gui->btnStartKalibracja->Button(), Qt::LeftButton);
    TFrmKalibracjaStart& options = *Gui->FrmKalibracjaStart;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    Shot(options, "calibration-options");
    // Every section lies inside the window, the buttons below the options.
    for (QWidget* part : { static_cast<QWidget*>(options.Panel2), static_cast<QWidget*>(options.Panel6),
             static_cast<QWidget*>(options.btnStopKalibracja) })
        EXPECT_TRUE(options.rect().contains(part->geometry())) << part->objectName().toStdString();
    EXPECT_GT(options.btnStartKalibracja->y(), options.Panel2->geometry().bottom());
    options.Close();

    // The kind chooses the look of one and the same message window, so it is closed after each
    // picture and shown anew for the next.
    const struct {
        int kind;
        const char* name;
    } kinds[] = { { 0, "calibration-failure" }, { 1, "calibration-question" }, { 2, "calibration-success" } };
    for (const auto& k : kinds) {
        Gui->ShowCalibrationMessage(k.kind, QStringLiteral("Проверьте страницу ошибок и удалите ошибки"));
        TFrmKalibracjaPomijanie& messages = *Gui->FrmKalibracjaPomijanie;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&messages));
        const QImage image = Shot(messages, k.name);
        // A point near the corner, clear of the controls, shows the form's own background.
        EXPECT_EQ(QColor(image.pixel(4, 4)), QColor(GraphicsColor::ToQColor(messages.Color()))) << k.name;
        // The end-calibration button is the last of its row.
        if (k.kind == 1) {
            EXPECT_GT(messages.btnPrzerwijKalibracje->x(), messages.btnKontynuuj->x());
        }
        messages.Close();
    }

    TFrmOdczytWgrywanieUstawien& file = *Gui->ArchiveDialogs().Window();
    // The mode is chosen before the window is shown, so the picture has the layout for item 1.
    file.cbxTrybPracy->SetItemIndex(1);
    file.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&file));
    Shot(file, "settings-file");
    EXPECT_TRUE(file.rect().contains(file.btnAnuluj->geometry()));
    file.Close();

    // The progress window is opened by the controller event, not by a click, so no upload has to
    // run; its pointer is read only after the event.
    Raise(ceArchiveUploadStarted);
    TFrmWgrywanieUstawienPostep& progress = *Gui->FrmWgrywanieUstawienPostep;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    Shot(progress, "settings-write");
    EXPECT_TRUE(progress.rect().contains(progress.GroupBox1->geometry()));
}

} // namespace
