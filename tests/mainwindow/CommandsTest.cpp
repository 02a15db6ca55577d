// Connecting from the menu and the commands the user sends to the controller.
#include "link/TMorvConnection.h"
#include "mainwindow/TArchiveDialogs.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TPortMenu.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TMainMenu.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimEngine.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// The tests compare whole texts with what the dialogs recorded, so a change of wording in the
// program has to be repeated here.
const QString NoLastConnection = QStringLiteral(
    "Соединение в соответствии с последними параметрами невозможно. Перейдите в меню \"Соединение\" и выберите "
    "другой способ соединения с контроллером");
const QString NotConnected = QStringLiteral("Нет соединения с контроллером");

// Drives the window's menus and buttons with scripted dialog answers and looks at two things: the
// texts the user was shown, and the commands that the simulated controller recorded. A test that
// needs the link calls Connect() first; the others run off line. The controller's command list
// only grows during a test, so a case notes its size before acting and counts from that index on.
class Commands : public GuiFixture {
protected:
    // Returns only when the link result is 3, the stage is at least 10 and the controller is
    // identified, so that a command clicked next finds it on line.
    void Connect()
    {
        // Not deleted here: the window owns the port.
        auto* port = new SimCommPort(Gui->MorvConnection1, &Sim);
        Gui->MorvConnection1->SetCommPort(port);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        // Open() only starts the connect; the wait runs the event loop in which the rest of it
        // happens.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10 && Model().Identified(); }, 60000));
    }
    // How many commands of a message the controller took from the From-th on.
    int Received(std::uint8_t Message, std::size_t From) { return Sim.Memory().CommandsOf(Message, From); }
    // Whether a command of the message reached the controller from the
    // From-th on. One not sent is looked for behind a beeper test clicked
    // after it: commands leave in order, so it would have come first. (A
    // command the link sent again after a late answer may be taken twice,
    // so the cases count arrivals of their own message only.)
    bool Sent(std::uint8_t Message, std::size_t From, bool Expected)
    {
        // Expected chooses how to wait, not what is returned: the result is always what the
        // controller really recorded.
        if (Expected)
            return QTest::qWaitFor([&] { return Received(Message, From) > 0; }, CommandWait);
        // With From = 4 and a cancelled erase (9), the click puts 17 in the list at index 4 or
        // later. Once it is there, a list without a 9 from index 4 on proves that none was sent.
        // The message looked for must therefore not be 17 itself, and the controller must be on
        // line.
        MenuClicks::Click(Gui->menuTestBeepera);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Received(BeeperTest, From) > 0; }, CommandWait));
        return Received(Message, From) > 0;
    }
    static constexpr std::uint8_t FactorySettings = 3, EraseErrors = 9, BeeperTest = 17, TightnessTest = 20;
    // Milliseconds. A wait ends as soon as the command arrives, so the long limit costs time only
    // when a test fails.
    static constexpr int CommandWait = 20000;
    // Gives the texts in the order they were asked, and an empty list when nothing was, so one
    // comparison checks number, order and wording together.
    QStringList Asked(const ScriptedDialogs& Dialogs)
    {
        QStringList texts;
        for (const auto& m : Dialogs.Messages())
            texts << m.text;
        return texts;
    }

    // An engine for the tests that need one turning; made before the
    // controller so that it outlives it.
    SimEngine Engine;
    SimController Sim;
    // Answers what a test does not script itself.
    ScriptedDialogs Unscripted;
};

TEST_F(Commands, ConnectWithoutAUsablePortTellsTheUserOnlyWhenAskedOrAPortWasKept)
{
    struct Case {
        const char* name;
        int keptKind;
        bool fromMenu;
        bool warned;
    };
    // The rule behind the table: the user is warned when he asked for the connection himself or
    // when a port was kept. Only a start-up with nothing kept stays silent.
    const Case cases[] = {
        { "from the menu, nothing kept", 0, true, true },
        { "at start-up, nothing kept", 0, false, false },
        { "at start-up, a port kept but not listed", 1, false, true },
        { "from the menu, a port kept but not listed", 2, true, true },
    };
    for (const Case& c : cases) {
        auto store = OpenKey();
        // The kept port has to be in the store before LoadWindowState() runs, and the ports are
        // rescanned only after that.
        store->WriteInteger(QStringLiteral("1000"), c.keptKind);
        store->WriteString(QStringLiteral("1002"), c.keptKind ? QStringLiteral("COM42") : QString());
        Gui->LoadWindowState();
        // With no sources the rescan lists no port, so COM42 stays unlisted even on a machine with
        // real serial ports.
        Gui->PortMenu().Sources = {};
        Gui->RescanPorts();
        ScriptedDialogs dialogs;
        // At start-up the program connects by itself, as with no sender.
        if (c.fromMenu)
            MenuClicks::Click(Gui->menuPolaczRozlacz);
        else
            Gui->menuPolaczRozlaczClick(nullptr);
        EXPECT_EQ(Asked(dialogs), c.warned ? QStringList{ NoLastConnection } : QStringList{}) << c.name;
        // 1 is the result without a link, as opposed to the 3 that Connect() waits for.
        EXPECT_EQ(Model().LinkResult(), 1) << c.name;
    }
}

TEST_F(Commands, EveryCommandNeedsTheControllerOnLine)
{
    // Off line a command is greyed out, or answers that the controller is
    // not on line.
    const struct {
        TComponent* command;
        // True for a menu item that cannot be reached off line; false for a command that can still
        // be used and then has to answer with the message.
        bool greyed;
    } cases[] = {
        { Gui->ErrorsPage().btnKasujBledy, false },
        { Gui->menuTestBeepera, true },
        { Gui->menuTestCentralki, true },
        { Gui->menuSzybkiGaz, true },
        { Gui->menuSzybkaBenzyna, true },
        { Gui->menuTestSzczelnosci, true },
        { Gui->Nastawyfabryczne1, false },
        { Gui->menuSzybkieWgrywanieUstawien1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command->Name().toStdString());
        if (c.greyed) {
            // A greyed case must be a menu item: for a button the cast would give null.
            EXPECT_FALSE(MenuClicks::Reachable(dynamic_cast<TMenuItem*>(c.command)));
            continue;
        }
        ScriptedDialogs dialogs;
        Use(c.command);
        EXPECT_EQ(Asked(dialogs), QStringList{ NotConnected });
        // The refusal has to come before any file is asked for.
        EXPECT_TRUE(dialogs.FileRequests().empty());
    }
    ScriptedDialogs dialogs;
    // The check is also called directly, to see that it both returns false and tells the user.
    EXPECT_FALSE(Gui->RequireConnection());
    EXPECT_EQ(Asked(dialogs), QStringList{ NotConnected });
}

TEST_F(Commands, ConfirmedCommandsGoOutOnOkAndNothingGoesOnCancel)
{
    Connect();
    struct Case {
        const char* name;
        TComponent* command;
        std::vector<int> answers;
        int questions;
        std::uint8_t message;
        bool sent;
    };
    // The cancelled ones first: a command sent again after a late answer
    // would pass for a cancelled one of the same message.
    const Case cases[] = {
        { "erase errors, Cancel", Gui->ErrorsPage().btnKasujBledy, { IDCANCEL }, 1, EraseErrors, false },
        { "factory settings, Cancel", Gui->Nastawyfabryczne1, { IDCANCEL }, 1, FactorySettings, false },
        { "erase errors, OK", Gui->ErrorsPage().btnKasujBledy, { IDOK }, 1, EraseErrors, true },
        { "beeper test", Gui->menuTestBeepera, {}, 0, BeeperTest, true },
        { "tightness test with the engine stopped", Gui->menuTestSzczelnosci, {}, 0, TightnessTest, true },
        // Last: the controller's restored defaults are reported after it.
        { "factory settings, switch type at its default, OK", Gui->Nastawyfabryczne1, { IDOK }, 1, FactorySettings,
            true },
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        for (int answer : c.answers)
            dialogs.Answer(answer);
        // Taken before the command is used, so that commands of earlier cases are not counted.
        const std::size_t before = Sim.Memory().Commands.size();
        // With the setting equal to its entry at Limits[448], factory settings ask one question;
        // any other value brings a second one.
        Model().Settings[112] = Model().Limits[112 * 4];
        // A raw value of 0 stands for a stopped engine, without which the tightness test would be
        // refused with a warning.
        Model().LiveValues[1].Raw = 0;
        Use(c.command);
        EXPECT_EQ(static_cast<int>(dialogs.Messages().size()), c.questions) << c.name;
        EXPECT_EQ(Sent(c.message, before, c.sent), c.sent) << c.name;
    }
}

TEST_F(Commands, FactorySettingsWithAChangedSwitchTypeAskTwice)
{
    Connect();
    // One above the default is enough to differ; the cast wraps 255 to 0, which differs as well.
    Model().Settings[112] = static_cast<std::uint8_t>(Model().Limits[112 * 4] + 1);
    // Cancel comes first: after an OK, a repeated factory settings command could arrive in the
    // Cancel round and be counted there.
    for (int second : { IDCANCEL, IDOK }) {
        ScriptedDialogs dialogs;
        dialogs.Answer(IDOK);
        dialogs.Answer(second);
        const std::size_t before = Sim.Memory().Commands.size();
        MenuClicks::Click(Gui->Nastawyfabryczne1);
        // Fatal on failure, because the second message is read by index next.
        ASSERT_EQ(dialogs.Messages().size(), 2u);
        EXPECT_EQ(dialogs.Messages()[1].flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
        EXPECT_EQ(Sent(FactorySettings, before, second == IDOK), second == IDOK);
    }
}

TEST_F(Commands, ATightnessTestWithTheEngineTurningIsRefusedWithAWarning)
{
    // The engine idles, and the controller's live frames say so.
    Sim.SetEngine(&Engine);
    Connect();
    // Being connected does not yet mean that a live frame has brought the engine speed, so the
    // click waits until the value is above 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LiveValues[1].Raw > 0; }, 60000));
    ScriptedDialogs dialogs;
    MenuClicks::Click(Gui->menuTestSzczelnosci);
    EXPECT_EQ(Asked(dialogs),
        QStringList{ QStringLiteral("Тест на герметичность должен проводиться на остановленном двигателе.") });
}

TEST_F(Commands, ADamagedSettingsFileIsReportedOnceAndLeavesTheModelAsItWas)
{
    // A settings archive the model wrote, with part of its data spoilt.
    const QString damaged = Folder.filePath(QStringLiteral("damaged.SET"));
    ASSERT_TRUE(Model().Archives().WriteArchive(0, damaged));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Spoils up to 64 bytes from a third of the file on: in a file of 900 bytes those at 300 to
    // 363. Flipping one bit changes every byte it touches, and the length stays the same.
    for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 64 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x40);
    // Reading left the position at the end; without the seek the spoilt bytes would be appended
    // behind the good ones.
    file.seek(0);
    file.write(bytes);
    file.close();
    // A copy, not a reference, so that it still holds the old values after the file has been
    // tried.
    const auto settings = Model().Settings;
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        { "chosen in the dialog", [&] { MenuClicks::Click(Gui->menuOdczytajUstawienia); } },
        { "given on the command line", [&] { EXPECT_TRUE(Gui->OpenDocumentFile(damaged)); } },
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        // Needed by the menu case only; the command line case passes the path itself.
        dialogs.AnswerFile(damaged);
        dialogs.AnswerForm([](TForm&) { return mrOk; });
        c.open();
        // A list of exactly one text also fails when the same error is reported twice.
        EXPECT_EQ(Asked(dialogs),
            QStringList{ QStringLiteral("Ошибка при открытии файла. Файл может быть повреждён. Свяжитесь пожалуйста "
                                        "с отделом технической поддержки.") })
            << c.name;
        EXPECT_EQ(Model().Settings, settings) << c.name;
    }
    // An empty path is turned down with false.
    EXPECT_FALSE(Gui->OpenDocumentFile(QString()));
}

TEST_F(Commands, SavingAddsTheExtensionAndAsksBeforeOverwriting)
{
    // The name with its extension. A user who enters "car" must still be asked about this file, so
    // the check for an existing file has to follow the adding of the extension.
    const QString existing = Folder.filePath(QStringLiteral("car.Set"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        // The paths chosen one after the other each time the file dialog opens; none means that
        // the user cancels, and SaveFile() then returns an empty string.
        QStringList chosen;
        std::vector<int> answers;
        int overwriteQuestions;
        QString saved;
    };
    const Case cases[] = {
        { "a new name gets the extension", { Folder.filePath("new") }, {}, 0, Folder.filePath("new.Set") },
        { "an existing file, Yes", { Folder.filePath("car") }, { IDYES }, 1, existing },
        { "an existing file, No, then another name", { existing, Folder.filePath("other.Set") }, { IDNO }, 1,
            Folder.filePath("other.Set") },
        { "cancelled", {}, {}, 0, QString() },
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        // After a No the file dialog opens again and takes the second path, so that case queues
        // two paths but only one answer.
        for (const QString& path : c.chosen)
            dialogs.AnswerFile(path);
        for (int answer : c.answers)
            dialogs.Answer(answer);
        const QString saved = Gui->ArchiveDialogs().SaveFile("Save", "Settings (*.Set)|*.Set", Folder.path(), "car");
        EXPECT_EQ(saved, c.saved) << c.name;
        EXPECT_EQ(static_cast<int>(dialogs.Messages().size()), c.overwriteQuestions) << c.name;
        // A cancelled dialog was still requested once, so the first request exists in every case
        // and can be read by index.
        ASSERT_FALSE(dialogs.FileRequests().empty()) << c.name;
        EXPECT_EQ(dialogs.FileRequests()[0].Filter, "Settings (*.Set)|*.Set") << c.name;
    }
}

TEST_F(Commands, RestoredDefaultsAreReportedOnceAfterTheSettingsRead)
{
    ScriptedDialogs dialogs;
    // The event is raised directly, so this test needs no connection.
    Raise(ceSettingsAfterRestart);
    // The message comes later from a timer, not from within Raise().
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, 30000));
    EXPECT_EQ(Asked(dialogs), QStringList{ QStringLiteral("Настройки по умолчанию восстановлены") });
    // A stopped timer cannot report a second time.
    EXPECT_FALSE(Gui->tmrNastawyDomyslne->Enabled());
}

TEST_F(Commands, MasterAndSlaveItemsFollowTheChosenController)
{
    Connect();
    // Opening its menu marks the chosen controller.
    MenuClicks::Click(Gui->menuMasterSlave);
    EXPECT_TRUE(Gui->menuMaster->Checked());
    EXPECT_FALSE(Gui->menuSlave->Checked());
}

TEST_F(Commands, PagesOpenOnlyOutsideFirmwareAndConnectingModes)
{
    struct Case {
        const char* name;
        std::function<void(bool)> mode;
    };
    const Case cases[] = {
        { "connecting", [&](bool On) { Gui->SetConnectingMode(On); } },
        { "firmware", [&](bool On) { Gui->SetFirmwareMode(On); } },
    };
    // The window has to be on the screen for the mouse click on its menu bar below.
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    for (const Case& c : cases) {
        Gui->PageControlMain->SetActivePage(Gui->tbsWizard);
        c.mode(true);
        // Read after the mode is on, since entering a mode may itself change the page; only the
        // click must not.
        TTabSheet* shown = Gui->PageControlMain->ActivePage();
        EXPECT_FALSE(MenuClicks::Reachable(Gui->menuInformacjeSterownik)) << c.name;
        // The user tries the greyed menu: it does not open.
        QMenuBar* bar = Gui->MainMenu->MenuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Gui->menuSterownik->Action()).center());
        EXPECT_FALSE(Gui->menuSterownik->SubMenu()->isVisible()) << c.name;
        EXPECT_EQ(Gui->PageControlMain->ActivePage(), shown) << c.name;
        c.mode(false);
        // The same item opens its page once the mode is off, so the mode alone had closed it.
        MenuClicks::Click(Gui->menuInformacjeSterownik);
        EXPECT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsSterownikInformacje) << c.name;
    }
}

TEST_F(Commands, DriverHelpOpensTheCableSectionOfTheReadmeOrWarns)
{
    QString opened;
    bool opens = true;
    std::function<void()> notOpened;
    // Stands in for the desktop's opener, so no program starts. The return value says whether an
    // opener started; the callback is kept so that the test can report a later failure itself.
    Gui->OpenUrl = [&](const QString& Url, const std::function<void()>& NotOpened) {
        opened = Url;
        notOpened = NotOpened;
        return opens;
    };
    // The test's own folder, which has no README.md yet, so the first click finds none.
    Gui->ProgramFolder = Folder.path();
    {
        ScriptedDialogs dialogs;
        MenuClicks::Click(Gui->menuInstalujFTDI);
        EXPECT_EQ(Asked(dialogs), QStringList{ QStringLiteral("Не обнаружено драйвера контроллера") });
        EXPECT_TRUE(opened.isEmpty());
    }
    QFile readme(Folder.filePath("README.md"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    // An empty file will do: the address is made from its path, not from its content.
    readme.close();
    {
        ScriptedDialogs dialogs;
        MenuClicks::Click(Gui->menuInstalacjaPL2303);
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_TRUE(opened.endsWith("README.md#cable-access")) << opened.toStdString();
    }
    // Nothing could open it, whether no opener started or the one that started
    // found nothing for the file: the user is told where to read.
    for (const bool starts : { false, true }) {
        opens = starts;
        opened.clear();
        // Cleared so that the check below sees the callback of this round and not an earlier one.
        notOpened = nullptr;
        ScriptedDialogs dialogs;
        MenuClicks::Click(Gui->menuInstalujFTDI);
        EXPECT_TRUE(opened.endsWith("README.md#cable-access")) << opened.toStdString();
        if (starts) {
            EXPECT_TRUE(dialogs.Messages().empty()) << "nothing is said before the opener answers";
            ASSERT_TRUE(notOpened);
            notOpened();
        }
        // Only a missing opener is blamed on the missing package.
        const QString said = starts
            ? QStringLiteral("Не удалось открыть файл %1: ни одна программа не смогла открыть его. Откройте его "
                             "сами: как дать доступ к кабелю, описано в его разделе «Cable access».")
            : QStringLiteral("Не удалось открыть файл %1: нет программы, которая открыла бы его (xdg-open из "
                             "пакета xdg-utils). Как дать доступ к кабелю, описано в его разделе «Cable access».");
        // Without an opener the message came during the click; with one it came from notOpened().
        // Either way there is exactly one.
        EXPECT_EQ(Asked(dialogs), QStringList{ said.arg(Folder.filePath("README.md")) }) << "opener started " << starts;
    }
}

} // namespace
