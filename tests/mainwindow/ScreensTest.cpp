// Renders the main window for people to look at: build/screens/main-*.png;
// the connected window talks to the simulated controller's own process.
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "pages/TFrmPGKomunikaty.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

class Screens : public GuiFixture {
protected:
    QImage Shot(QWidget& Window, const char* Name)
    {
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
        return Image.pixel(Control.mapTo(&Window, QPoint(6, Control.height() / 2)));
    }
};

TEST_F(Screens, TheStartViewTakesTheSavedBounds)
{
    {
        auto key = OpenKey();
        key->WriteInteger("7", 30);
        key->WriteInteger("8", 20);
        key->WriteInteger("9", 1024);
        key->WriteInteger("10", 700);
    }
    Gui = std::make_unique<TFrmGui>(nullptr);
    Gui->Options().SetRootKey(Root());
    static_cast<TForm*>(Gui.get())->DoCreate();
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    const QImage start = Shot(*Gui, "start");
    EXPECT_EQ(start.size(), QSize(1024, 700) * start.devicePixelRatio());
    EXPECT_TRUE(Gui->Caption().startsWith(QStringLiteral("PELM VUSK ver. "))) << Gui->Caption().toStdString();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.canReadLine() || tool.state() == QProcess::NotRunning; }, 20000));
    const QString line = QString::fromLocal8Bit(tool.readLine()).trimmed();
    const QString path = Folder.filePath(QStringLiteral("ttySIM"));
    ASSERT_TRUE(QFile::link(line, path)) << line.toStdString();
    Gui->MorvConnection1->SetPortName(path);
    Gui->SerialPort1->SetSynchronousOpen(false);
    ASSERT_TRUE(Gui->MorvConnection1->Open());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->pnlStanStacyjki->Tag() == 2; }, 30000)) << "the ignition is on";
    Gui->PageControlMain->SetActivePage(Gui->tbsSterownikInformacje);
    QImage connected = Shot(*Gui, "connected");
    EXPECT_EQ(QColor(Middle(connected, *Gui, *Gui->pnlStanPolaczenia)), QColor(0xAA, 0xEE, 0xAA));

    Gui->btnHistoriaKomunikatowClick(nullptr);
    TFrmPGKomunikaty& history = *Gui->MessageHistoryWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    Shot(history, "history");
    Gui->MorvConnection1->Close();
    QFile::remove(path);
    tool.terminate();
    EXPECT_TRUE(tool.waitForFinished(20000));
}

} // namespace
