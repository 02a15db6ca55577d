// The switch panel's settings dialog in the gas-level window against the
// simulated panel: what the user changes reaches the panel as the changed
// range, settings files load and save (also dropped ones, of which only the
// first counts), the factory settings come back, and a damaged or missing
// file leaves panel and dialog as they were.
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/TSwitchColourGrid.h"
#include "pages/TSwitchPaletteGrid.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TTabSet.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <set>

namespace {

// What the panel is sent reaches it within this on a machine loaded well past
// its cores; the waits end as soon as it has.
constexpr int PanelWait = 20000;

constexpr int WrongFile = 46, DamagedFile = 34, OverwriteQuestion = 900, NotWritten = 902, PanelWriteLost = 910;

class SwitchPanelSettingsOnSim : public SwitchPanelFixture {
protected:
    void SetUp() override
    {
        SwitchPanelFixture::SetUp();
        ConnectDigitalPanel();
        if (HasFatalFailure())
            return;
        QTest::mouseClick(Views().Page().Button9->Button(), Qt::LeftButton);
        ASSERT_TRUE(Views().GasLevel().SettingsShown());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form().PanelType() == 2; }, PanelWait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Writes.empty() && Idle(); }, PanelWait));
    }
    TRGBSwitchForm& Form() { return Views().Settings().Form(); }
    bool Idle() { return Model().SwitchPanel().Settings[5] == static_cast<std::uint8_t>(Panel().Settings[5]); }
    void Click(TButton* Button) { QTest::mouseClick(Button->Button(), Qt::LeftButton); }
    QString File(const QByteArray& Text)
    {
        const QString name = Dir.filePath(QStringLiteral("f%1.ini").arg(++Files));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
        return name;
    }
    static QByteArray Look(const char* Colour, int Sensor)
    {
        QByteArray text = "Device=RevOzoruz (4)\r\nVersion=1\r\n";
        for (int level = 0; level < 5; ++level)
            text += "Level" + QByteArray::number(level) + "=" + Colour + " " + Colour + " " + Colour + " " + Colour
                + "\r\n";
        return text + "Button=" + Colour + " " + Colour + "\r\nSensor=" + QByteArray::number(Sensor) + "\r\n";
    }
    // Plays the sound test with a click and waits until the panel has played
    // it: what the panel was sent before the click has reached it by then.
    void SoundTestPlayed()
    {
        Panel().Sounds.clear();
        ASSERT_TRUE(Form().Button11->Enabled());
        Click(Form().Button11);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Panel().Sounds.empty(); }, PanelWait));
    }
    // The offsets of the bytes the panel received in its writes since the
    // last look. A write the link sent again after a late reply counts once.
    std::set<int> Written()
    {
        std::set<int> bytes;
        for (const auto& [offset, length] : Panel().Writes)
            for (int at = offset; at < offset + length; ++at)
                bytes.insert(at);
        Panel().Writes.clear();
        return bytes;
    }
    // Waits until Count bytes were written since the last look and returns them.
    std::set<int> WrittenUntil(std::size_t Count)
    {
        std::set<int> bytes;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                bytes.merge(Written());
                return bytes.size() >= Count;
            },
            PanelWait));
        return bytes;
    }

    ScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    int Files = 0;
};

TEST_F(SwitchPanelSettingsOnSim, ColoursAndBrightnessReachThePanelAsTheChangedRange)
{
    QTabBar* bar = Form().TabSet1->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    Click(Form().Button6);
    const TRect red = Form().GridPanel2->CellRect(0);
    QTest::mouseClick(Form().GridPanel2, Qt::LeftButton, {}, QPoint(red.Left + 5, red.Top + 5));
    Click(Form().Button9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Panel().Writes.empty(); }, PanelWait));
    EXPECT_EQ(Panel().Writes.front().first, 0);
    const std::set<int> written = WrittenUntil(66);
    ASSERT_EQ(written.size(), 66u);
    EXPECT_EQ(*written.rbegin(), 65) << "the colours' range alone";
    for (int offset = 0; offset < 66; offset += 3) {
        EXPECT_EQ(static_cast<std::uint8_t>(Panel().Settings[offset]), 255) << offset;
        EXPECT_EQ(Panel().Settings[offset + 1], 0) << offset;
    }

    // Brightness one step down: byte 66 alone, then the preview level lit.
    const int displays = Panel().Displays;
    Form().Spinner4->Edit()->LineEdit()->setFocus();
    QTest::keyClick(Form().Spinner4->Edit()->LineEdit(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Panel().Writes.empty(); }, PanelWait));
    EXPECT_EQ(Panel().Writes.front(), std::make_pair(66, 1));
    EXPECT_EQ(static_cast<std::uint8_t>(Panel().Settings[66]), Form().Block()[66]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Panel().Displays > displays; }, PanelWait));
}

TEST_F(SwitchPanelSettingsOnSim, AChosenColourShowsAtOnceInThePreviewsAndTheStatusPicture)
{
    TImage* status = Views().Status().imgCentralka3;
    ASSERT_TRUE(status->isVisible());
    QTabBar* bar = Form().TabSet1->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    Click(Form().Button6);
    // The button in the middle of each picture, in the colour of every cell:
    // red, green, then blue (drawn with some green).
    const struct {
        int Cell;
        QColor Shown;
    } colours[] = { { 0, QColor(254, 0, 0) }, { 8, QColor(0, 254, 0) }, { 4, QColor(0, 94, 254) } };
    for (const auto& c : colours) {
        const TRect cell = Form().GridPanel2->CellRect(c.Cell);
        QTest::mouseClick(Form().GridPanel2, Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
        Click(Form().Button9);
        ASSERT_EQ(WrittenUntil(66).size(), 66u) << c.Cell;
        for (TImage* picture : { Form().Image1, Form().Image2, status }) {
            const QImage& image = picture->Picture().Graphic()->Image();
            const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
            EXPECT_LE(std::abs(middle.red() - c.Shown.red()) + std::abs(middle.green() - c.Shown.green())
                    + std::abs(middle.blue() - c.Shown.blue()),
                6)
                << picture->objectName().toStdString() << " " << c.Cell << " " << middle.name().toStdString();
        }
    }
}

TEST_F(SwitchPanelSettingsOnSim, EscapeClearsTheGridsSelectionBeforeItClosesTheWindow)
{
    TFrmWskaznikPoziomuGazu& window = *Views().GasLevel().Window();
    ASSERT_TRUE(window.isVisible());
    // In front, as the user's first click there brings it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTabBar* bar = Form().TabSet1->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // With Ctrl a click selects a cell without asking for its colour.
    const TRect cell = Form().GridPanel7->CellRect(1, 1);
    QTest::mouseClick(Form().GridPanel7, Qt::LeftButton, Qt::ControlModifier, QPoint(cell.Left + 8, cell.Top + 8));
    ASSERT_NE(Form().GridPanel7->Mask(), 0u);
    ASSERT_EQ(QApplication::focusWidget(), Form().GridPanel7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Form().GridPanel7->Mask(), 0u);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SwitchPanelSettingsOnSim, SoundTestAndIntro)
{
    ASSERT_TRUE(Form().CheckBox41->isVisible()); // a panel of version 1.2.3
    const bool intro = (Model().SwitchPanel().Settings[67] & 0x80) != 0;
    QCheckBox* box = Form().CheckBox41->CheckBox();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Panel().Writes.empty(); }, PanelWait));
    EXPECT_EQ(Panel().Writes.front(), std::make_pair(67, 1));
    EXPECT_EQ((Panel().Settings[67] & 0x80) != 0, !intro);
    Panel().Sounds.clear();
    ASSERT_TRUE(Form().Button11->Enabled());
    Click(Form().Button11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Panel().Sounds.empty(); }, PanelWait));
    EXPECT_EQ(Panel().Sounds.front(), 3);
}

TEST_F(SwitchPanelSettingsOnSim, SettingsFilesSaveLoadAndRefuseBadOnes)
{
    const QString saved = Dir.filePath(QStringLiteral("saved"));
    Dialogs.AnswerFile(saved);
    Click(Form().Button4);
    ASSERT_TRUE(QFile::exists(saved + ".ini"));
    EXPECT_EQ(Dialogs.FileRequests().back().InitialDir, Views().Settings().SettingsFolder());

    Dialogs.AnswerFile(File(Look("0000ff", 5)));
    Click(Form().Button3);
    SoundTestPlayed();
    EXPECT_EQ(Written().size(), 229u);
    EXPECT_EQ(Panel().Settings[66], 5);
    EXPECT_EQ(static_cast<std::uint8_t>(Panel().Settings[2]), 255);
    EXPECT_EQ(Form().Block()[66], 5);
    EXPECT_EQ(Form().Block()[2], 255);

    const TUstawieniaCentralki before = Form().Block();
    const struct {
        QString Name;
        int Message;
    } bad[] = { { Dir.filePath(QStringLiteral("none.ini")), WrongFile }, { File("\x01garbage\r\n"), DamagedFile },
        { File(Look("0000ff", 7).replace("Version=1", "Version=2")), DamagedFile } };
    for (const auto& b : bad) {
        Dialogs.AnswerFile(b.Name);
        Click(Form().Button3);
        ASSERT_FALSE(Dialogs.Messages().empty());
        EXPECT_EQ(Dialogs.Messages().back().text, Gui->LanguageModule()->GetMessageText(b.Message));
        EXPECT_EQ(Dialogs.Messages().back().flags & MB_ICONERROR, MB_ICONERROR);
    }
    SoundTestPlayed();
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(Form().Block(), before);
    EXPECT_EQ(Model().SwitchPanel().Settings, before);
}

// A save over an existing file asks first, as every save does: No leaves the
// file as it was and brings the dialog back with that name, Yes replaces it.
TEST_F(SwitchPanelSettingsOnSim, SaveOverAFileAsksBeforeReplacingIt)
{
    for (const int answer : { IDNO, IDYES }) {
        const QString older = File("older");
        Dialogs.AnswerFile(older);
        Dialogs.Answer(answer);
        const std::size_t asked = Dialogs.Messages().size();
        Click(Form().Button4);
        ASSERT_EQ(Dialogs.Messages().size(), asked + 1) << answer;
        EXPECT_EQ(Dialogs.Messages().back().text,
            Gui->LanguageModule()->GetMessageText(OverwriteQuestion).arg(QFileInfo(older).fileName()));
        EXPECT_EQ(Dialogs.Messages().back().flags, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (answer == IDNO) {
            EXPECT_EQ(file.readAll(), QByteArray("older"));
            ASSERT_EQ(Dialogs.FileRequests().size(), 2u) << "the dialog came back, and was cancelled";
            EXPECT_EQ(Dialogs.FileRequests().back().FileName, older);
        } else {
            EXPECT_TRUE(file.readAll().startsWith("Device=")) << "the panel's settings replaced the file";
        }
    }
}

// A settings file that cannot be saved says which file and why: into a
// folder that cannot be made, and over an older file with the write cut
// short, which leaves the older file as it was.
TEST_F(SwitchPanelSettingsOnSim, ASaveThatFailsSaysWhichFileAndWhyAndKeepsTheOlderFile)
{
    QFile blocker(Dir.filePath(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString older = File("older");
    const struct {
        QString Name;
        int Error;
        rlim_t Limit;
    } failures[]
        = { { blocker.fileName() + QStringLiteral("/out.ini"), ENOTDIR, RLIM_INFINITY }, { older, EFBIG, 64 } };
    for (const auto& f : failures) {
        Dialogs.AnswerFile(f.Name);
        // Replacing the older file is asked first.
        if (QFile::exists(f.Name))
            Dialogs.Answer(IDYES);
        {
            const FileSizeLimit limit(f.Limit);
            Click(Form().Button4);
        }
        ASSERT_FALSE(Dialogs.Messages().empty());
        // Worded as every other save that fails: not as a damaged file.
        EXPECT_EQ(Dialogs.Messages().back().text,
            Gui->LanguageModule()->GetMessageText(NotWritten).arg(f.Name) + QLatin1Char('\n')
                + QString::fromLocal8Bit(std::strerror(f.Error)));
        EXPECT_EQ(Dialogs.Messages().back().flags, MB_OK | MB_ICONWARNING);
    }
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("older"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".ini.")), QStringList())
        << "no part of a file is left";
}

// A change that never reached the panel is named by the tab it was made on:
// one lost as the controller fell silent, and one made while the program
// searches for it, which is refused at once and waits for nothing.
TEST_F(SwitchPanelSettingsOnSim, AChangeThatNeverReachedThePanelIsNamed)
{
    const QString named = QStringLiteral("«%1»").arg(Views().GasLevel().Window()->TabSet1->Bar()->tabText(1));
    const auto told = [&](std::size_t From, const QString& Words) {
        return std::count_if(Dialogs.Messages().begin() + static_cast<std::ptrdiff_t>(From), Dialogs.Messages().end(),
            [&](const auto& Message) { return Message.text.contains(Words) && Message.text.contains(named); });
    };
    const auto step = [&] {
        if (!Views().GasLevel().SettingsShown())
            QTest::mouseClick(Views().Page().Button9->Button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form().isVisible(); }, PanelWait));
        Form().Spinner4->Edit()->LineEdit()->setFocus();
        QTest::keyClick(Form().Spinner4->Edit()->LineEdit(), Qt::Key_Down);
    };

    std::size_t from = Dialogs.Messages().size();
    Sim.Faults().Next(SimFaultScript::TFault::Silent);
    step();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(QTest::qWaitFor([&] { return told(from, QStringLiteral("подтвердил")) == 1; }, 60000))
        << named.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 6; }, 60000));

    from = Dialogs.Messages().size();
    step();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(QTest::qWaitFor([&] { return told(from, QStringLiteral("не отвечает")) == 1; }, PanelWait))
        << named.toStdString();
    constexpr std::uint8_t PanelDevice = 4, BlockMessage = 8, RestoreMessage = 4;
    EXPECT_FALSE(Model().IsCommandQueued(PanelDevice, BlockMessage)) << "the refused step waits for the controller";
    EXPECT_EQ(told(from, named), 1) << "one box for one step";

    // The factory settings, asked for and confirmed, go nowhere either.
    from = Dialogs.Messages().size();
    Dialogs.Answer(IDOK);
    Click(Form().Button7);
    const QString factory = QStringLiteral("«%1»").arg(Form().Button7->Caption());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(Dialogs.Messages().begin() + static_cast<std::ptrdiff_t>(from), Dialogs.Messages().end(),
                [&](const auto& Message) {
                    return Message.text.contains(QStringLiteral("не отвечает")) && Message.text.contains(factory);
                });
        },
        PanelWait))
        << factory.toStdString();
    EXPECT_FALSE(Model().IsCommandQueued(PanelDevice, RestoreMessage)) << "the restore waits for the controller";
}

// A change the panel took is settled by its answer: the line lost after it
// tells nothing.
TEST_F(SwitchPanelSettingsOnSim, AChangeThePanelTookIsNotToldWhenTheLineGoes)
{
    Form().Spinner4->Edit()->LineEdit()->setFocus();
    QTest::keyClick(Form().Spinner4->Edit()->LineEdit(), Qt::Key_Down);
    constexpr std::uint8_t PanelDevice = 4, BlockMessage = 8;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Panel().Writes.empty() && !Model().IsCommandQueued(PanelDevice, BlockMessage); }, PanelWait));
    const std::size_t from = Dialogs.Messages().size();
    Sim.Faults().Next(SimFaultScript::TFault::Silent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 6; }, 60000));
    EXPECT_EQ(Dialogs.Messages().size(), from) << Dialogs.Messages().back().text.toStdString();
}

TEST_F(SwitchPanelSettingsOnSim, APanelThatDropsOffDuringAWriteIsReportedAndReadBackWhenItReturns)
{
    // The panel takes the first piece of a loaded file and is gone; the
    // window closes meanwhile.
    const QByteArray before = Panel().Settings;
    Panel().WritesBeforeGone = 1;
    Dialogs.AnswerFile(File(Look("0000ff", 5)));
    Click(Form().Button3);
    Views().GasLevel().Window()->Close();
    const QString lost = Gui->LanguageModule()->GetMessageText(PanelWriteLost);
    ASSERT_FALSE(lost.isEmpty());
    const auto reports = [&] {
        return std::count_if(Dialogs.Messages().begin(), Dialogs.Messages().end(),
            [&](const auto& Message) { return Message.text == lost && (Message.flags & MB_ICONWARNING); });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports() == 1; }, 30000));
    ASSERT_EQ(Panel().Writes.size(), 1u);
    EXPECT_EQ(Panel().Settings.mid(Panel().Writes[0].second), before.mid(Panel().Writes[0].second))
        << "only the first piece reached the panel";

    // Back on the bus it is read again: the program shows what it holds,
    // and the loss was told once.
    Panel().Gone = false;
    Panel().WritesBeforeGone = -1;
    const TUstawieniaCentralki held = [&] {
        TUstawieniaCentralki block{};
        std::copy(Panel().Settings.begin(), Panel().Settings.end(), block.begin());
        return block;
    }();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().SwitchPanel().Settings == held; }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form().Block() == held; }, PanelWait));
    EXPECT_EQ(reports(), 1);
}

TEST_F(SwitchPanelSettingsOnSim, OfThreeDroppedFilesOnlyTheFirstLoads)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(File(Look("00ff00", 9))), QUrl::fromLocalFile(File(Look("ff0000", 11))),
        QUrl::fromLocalFile(File(Look("ffffff", 13))) });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&Form(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&Form(), &drop);
    SoundTestPlayed();
    EXPECT_EQ(Panel().Settings[66], 9);
    EXPECT_EQ(Written().size(), 229u);
    // The dialog follows when the panel reports its settings written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form().Block()[66] == 9; }, PanelWait));
}

TEST_F(SwitchPanelSettingsOnSim, FactorySettingsComeBackAfterTheQuestion)
{
    Model().SwitchPanel().Settings[66] = 200;
    Model().SwitchPanel().WriteSettings(TWriteName(QStringLiteral("settings")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<std::uint8_t>(Panel().Settings[66]) == 200; }, PanelWait));
    Dialogs.Answer(IDCANCEL);
    Click(Form().Button7);
    SoundTestPlayed();
    EXPECT_EQ(Panel().FactoryResets, 0);
    Dialogs.Answer(IDOK);
    Click(Form().Button7);
    EXPECT_EQ(Dialogs.Messages().back().text, Gui->LanguageModule()->GetMessageText(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().FactoryResets == 1; }, PanelWait));
    const std::uint8_t factory = static_cast<std::uint8_t>(66 * 3 + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form().Block()[66] == factory; }, PanelWait));
}

TEST_F(SwitchPanelSettingsOnSim, AdminModeShowsTheOlderPanelsSounds)
{
    EXPECT_FALSE(Form().GridPanel40->Visible());
    Gui->EnterAdminMode();
    EXPECT_TRUE(Form().Panel102->isVisible());
    EXPECT_TRUE(Form().Panel103->isVisible());
    Form().SetPanelType(0);
    EXPECT_TRUE(Form().GridPanel40->isVisible());
}

} // namespace
