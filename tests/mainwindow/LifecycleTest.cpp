// The main window's start, its end and files dropped on it: bounds, the
// command line against connecting at start, the close question, and what a
// running calibration refuses.
#include "controls/TSpinner.h"
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "pages/TFrmWgrywanieUstawienPostep.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TQtDialogs.h"
#include "platform/vcl/TTimer.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimCommPort.h"
#include "tests/support/SimController.h"
#include "tests/support/SimFirmwarePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <csignal>

namespace {

// The title the close question must carry. Inside the MessageBox overrides further down, a
// parameter of the same name hides this constant.
const QString Caption = QStringLiteral("PELM VUSK");

// Fixture for tests that start the window, end it or drop files on it. A test usually writes
// options through OpenKey(), then calls Restart() so that a new window reads them. Sim belongs to
// the fixture and not to the window, so it outlives each Restart() and can be plugged in again. An
// ASSERT that fails inside a helper leaves only that helper, and the test goes on after the call.
class Lifecycle : public GuiFixture {
protected:
    // A test that ended the program leaves the next one a program starting
    // anew. Ending it tells Qt's loops to quit, and that holds until the
    // application's own loop runs again: until then every modal dialog would
    // return at once, unseen. A run of that loop ended at once takes it back.
    void TearDown() override
    {
        // The base goes first, so the check for Terminated() below also sees an end that tearing
        // down brought about.
        GuiFixture::TearDown();
        if (Application->Terminated()) {
            // The exit has to be queued. exec() clears the quit mark as it starts, so an exit()
            // called directly before it would be lost and the loop would run on.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        // Application is shared by every test in the process. A failed creation leaves its main
        // form switched off, and arguments left over would keep a later window from connecting at
        // start.
        Application->SetShowMainForm(true);
        SetArguments({});
    }
    // The window made again on the same registry file, as the next run.
    void Restart()
    {
        // The old window is destroyed before the new one is built. With the assignment alone both
        // would exist for a moment, and what the old one writes at its end would come after the
        // new one's construction.
        Gui.reset();
        Gui = std::make_unique<TFrmGui>(nullptr);
        // The root key must be set before DoCreate(), because the creation step is what reads the
        // options. Otherwise it would not read them from the test's own key.
        Gui->Options().SetRootKey(Root());
        static_cast<TForm*>(Gui.get())->DoCreate();
    }
    // Hands the application a command line as main() would. The list { "x.Set" } gives a count of
    // 2 and three pointers: the program name, the file and the closing null. An empty list leaves
    // the program name alone, with a count of 1.
    static void SetArguments(const QStringList& Arguments)
    {
        // Static, because argc and argv of a real program last as long as it runs, and the
        // application may look at them after this function has returned. Each call replaces the
        // previous set.
        static QList<QByteArray> kept;
        static std::vector<char*> pointers;
        static int count = 0;
        kept = { QByteArray("pelm-vusk") };
        for (const QString& argument : Arguments)
            kept << QFile::encodeName(argument);
        pointers.clear();
        // The pointers lead into the buffers of kept, so they are taken only after the list is
        // complete, and kept must not change until the next call.
        for (QByteArray& argument : kept)
            pointers.push_back(argument.data());
        // The null ends the array as C expects. It is not counted, since count comes from kept.
        pointers.push_back(nullptr);
        count = static_cast<int>(kept.size());
        Application->Initialize(count, pointers.data());
    }
    // Connects the window to the simulated controller and returns once the model has identified
    // it. Call it again after Restart(), since the connection belongs to the window.
    void Plug()
    {
        auto* port = new SimCommPort(Gui->MorvConnection1, &Sim);
        Gui->MorvConnection1->SetCommPort(port);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        // An open port is only the beginning: identification needs the event loop, which this wait
        // keeps running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Model().Identified(); }, 60000));
    }
    void Drop(const QStringList& Files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : Files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // As the window system delivers a drag: it enters, then it drops.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Gui.get(), &enter);
        // A window that does not accept the drag as it enters is not offered the drop, so sending
        // the drop after a refusal would test something no user can do.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Gui.get(), &drop);
    }
    // Writes a file whose content is no archive, under a name whose ending the caller chooses. It
    // is closed on return, so the path can be used at once. The check is an EXPECT because an
    // ASSERT cannot stand in a function that returns a value.
    QString Damaged(const QString& Name)
    {
        const QString path = Folder.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no archive at all");
        return path;
    }

    SimController Sim;
};

TEST_F(Lifecycle, SavedBoundsComeBackOnlyWhenKeptAndStored)
{
    // The corner comes from the frame but the size from the area inside it. The comparison after
    // each restart mixes them the same way, so both sides must be changed together.
    const QRect designed(Gui->frameGeometry().topLeft(), Gui->size());
    const QSize screen = Gui->screen()->size();
    struct Case {
        const char* what;
        bool keep;
        std::vector<std::pair<const char*, int>> values;
        QRect expected;
        bool maximised;
    };
    // The values "7" to "10" are left, top, width and height, as the third case shows. Values that
    // are missing keep their design: with only "9" stored as 1000, the window is 1000 wide at its
    // designed corner and height. The last case leaves its rectangle empty, because a maximised
    // window's bounds are not compared.
    const Case cases[] = {
        { "nothing stored", true, {}, designed, false },
        { "not kept", false, { { "7", 40 }, { "8", 50 }, { "9", 900 }, { "10", 700 } }, designed, false },
        { "all four", true, { { "7", 40 }, { "8", 50 }, { "9", 900 }, { "10", 700 } }, QRect(40, 50, 900, 700), false },
        { "only the width", true, { { "9", 1000 } }, QRect(designed.topLeft(), QSize(1000, designed.height())), false },
        { "the screen's size", true, { { "9", screen.width() }, { "10", screen.height() } }, QRect(), true },
    };
    for (const Case& c : cases) {
        {
            auto key = OpenKey();
            key->CloseKey();
            // The whole key goes, so that no value from the case before is left. Without this,
            // "only the width" would still find the other three bounds.
            key->DeleteKey(TFrmGui::OptionsKey);
            key->OpenKey(TFrmGui::OptionsKey, true);
            key->WriteBool("3", c.keep);
            key->WriteBool("2", c.keep);
            for (const auto& [name, value] : c.values)
                key->WriteInteger(name, value);
        }
        Restart();
        // A maximised window takes the screen, whatever its bounds.
        if (!c.maximised) {
            EXPECT_EQ(QRect(Gui->frameGeometry().topLeft(), Gui->size()), c.expected) << c.what;
        }
        EXPECT_EQ(Gui->windowState().testFlag(Qt::WindowMaximized), c.maximised) << c.what;
    }
}

TEST_F(Lifecycle, SavedGaugeRecordsAreReadInNameOrderAndOthersIgnored)
{
    // Builds a record of 28 bytes: six little-endian 32-bit numbers counting up from First at
    // offsets 0 to 20, then four zero bytes. record(10) holds 10, 11, 12, 13, 14 and 15.
    auto record = [](std::int32_t First) {
        QByteArray bytes(28, '\0');
        for (int i = 0; i < 6; ++i)
            qToLittleEndian<std::int32_t>(First + i, bytes.data() + 4 * i);
        return bytes;
    };
    // The window rewrites the records when it closes: these are written by
    // another run after it.
    Gui.reset();
    {
        TOpcjeProgramuRejestr key;
        key.SetRootKey(Root());
        ASSERT_TRUE(key.OpenKey(TFrmGui::OptionsKey + QStringLiteral("\\GaugeData"), true));
        // G002 is written before G001, so that the order expected below can come only from the
        // names and not from the order of writing.
        for (const auto& [name, first] : { std::pair{ "G002", 20 }, { "G001", 10 }, { "Tacho", 30 } }) {
            const QByteArray bytes = record(first);
            key.WriteBinaryData(name, bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
        }
        // Two entries that must be passed over: G003 has 23 of the 28 bytes, and G004 is a number
        // instead of binary data. Neither appears in the expected list.
        key.WriteBinaryData("G003", record(40).constData(), 23);
        key.WriteInteger("G004", 7);
    }
    Restart();
    std::vector<std::pair<QString, TGaugeDataReg>> read(Gui->SavedGauges().begin(), Gui->SavedGauges().end());
    const std::vector<std::pair<QString, TGaugeDataReg>> expected{ { "G001", { 10, 11, 12, 13, 14, 15 } },
        { "G002", { 20, 21, 22, 23, 24, 25 } }, { "Tacho", { 30, 31, 32, 33, 34, 35 } } };
    EXPECT_EQ(read, expected);
}

TEST_F(Lifecycle, ADamagedOptionsFileGivesTheDefaultsAndOneWarning)
{
    {
        QFile file(Store.FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02 no options in here [[[");
    }
    // The recorder has to be in place before Restart(), since the warning comes up while the
    // window is being created.
    ScriptedDialogs dialogs;
    Restart();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONWARNING);
    // Told in the user's language, naming the file and where it was kept.
    const QString file = QDir::toNativeSeparators(Store.FilePath());
    const QString& text = dialogs.Messages()[0].text;
    EXPECT_TRUE(text.contains(file + QStringLiteral(".damaged"))) << text.toStdString();
    QString words = text;
    // The longer path is removed first. Taking out the plain path first would leave ".damaged"
    // behind, and its Latin letters would fail the next check.
    words.remove(file + QStringLiteral(".damaged")).remove(file);
    // With the paths gone, any Latin letter left would mean a part of the message that was not
    // translated into Russian.
    EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("настроек"))) << text.toStdString();
    EXPECT_TRUE(Gui->ProgramOptions().AskBeforeClosing) << "the default";
    EXPECT_FALSE(Gui->SecondInstance());
}

TEST_F(Lifecycle, TheDamagedFileWarningSpeaksTheLanguageTheFileStillNames)
{
    const QByteArray head = "PELM-VUSK Registry 1\n\n[HKEY_CURRENT_USER\\Software\\PELM\\PELM-VUSK]\n";
    const QByteArray ukrainian = "\"0\"=dword:00000011\n";
    struct Case {
        const char* what;
        QByteArray file;
        const char* word;
    };
    // The first two files are damaged at value "4", by a digit that is not hexadecimal or by a
    // sudden end, so the language in value "0" above can still be read. In the third, value "0"
    // has seven digits instead of eight. In the fourth the key line lacks its closing bracket, so
    // the value below it belongs to no key. Those two fall back to Russian.
    const Case cases[] = {
        { "one bad line before the end", head + ukrainian + "\"4\"=dword:0000000x\n\n;END\n", "налаштувань" },
        { "cut short", head + ukrainian + "\"4\"=dword:000", "налаштувань" },
        { "the language line itself bad", head + "\"0\"=dword:0000011\n;END\n", "настроек" },
        { "the language below a bad key line", QByteArray(head).replace("VUSK]", "VUSK") + ukrainian + ";END\n",
            "настроек" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(Store.FilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.file);
        }
        ScriptedDialogs dialogs;
        Restart();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        const QString& text = dialogs.Messages()[0].text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.word))) << text.toStdString();
        // The language found in the file serves the warning alone. The program itself starts in
        // its default language in all four cases.
        EXPECT_EQ(Gui->LanguageModule()->CurrentLanguage(), TModulJezyka::LanguageRussian)
            << "the options took their defaults";
    }
}

// The warning speaks the language the damaged file still names, while the
// program goes on in the defaults' language: so do the buttons Qt draws
// itself, as the close question's after a click on the close box.
TEST_F(Lifecycle, AfterTheDamagedFileWarningQtsOwnButtonsSpeakTheProgramsLanguage)
{
    {
        QFile file(Store.FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("PELM-VUSK Registry 1\n\n[HKEY_CURRENT_USER\\Software\\PELM\\PELM-VUSK]\n"
                   "\"0\"=dword:00000011\n\"4\"=dword:0000000x\n\n;END\n");
    }
    {
        ScriptedDialogs dialogs;
        Restart();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        ASSERT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("налаштувань")));
    }
    ASSERT_EQ(Gui->LanguageModule()->CurrentLanguage(), TModulJezyka::LanguageRussian);
    ASSERT_TRUE(Gui->ProgramOptions().AskBeforeClosing);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    TQtDialogs real;
    TDialogs* previous = SetDialogs(&real);
    // The guard is declared after the real dialogs and so runs before they are destroyed. It also
    // runs when an ASSERT leaves the test early, so the global pointer does not outlast its
    // object.
    const auto restore = qScopeGuard([&] { SetDialogs(previous); });
    // The user reads the question's buttons and clicks Cancel.
    QString cancel;
    QTimer user;
    // The question runs a loop of its own while the close request waits, so the click has to come
    // from inside that loop. The timer tries every 20 ms and does nothing until a visible message
    // box has a Cancel button. If none ever shows, cancel stays empty and the comparison fails.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (QAbstractButton* button = box ? box->button(QMessageBox::Cancel) : nullptr; button && box->isVisible()) {
            cancel = button->text();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    user.start(20);
    // The window system's close request, as the close box sends it.
    Gui->windowHandle()->close();
    EXPECT_EQ(cancel, QStringLiteral("Отмена"));
    EXPECT_TRUE(Gui->isVisible()) << "Cancel keeps the window";
}

TEST_F(Lifecycle, AFailedCreationIsReportedAndEndsTheProgramWithoutOpeningTheWindow)
{
    // The warning about the damaged file cannot be shown: the creation step
    // fails half-way, before the window has its options, editors and lock.
    struct FailingFirstMessage : ScriptedDialogs {
        int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) override
        {
            // The first call throws before anything is recorded, so Messages() holds only what
            // came later, which is the report of this very exception.
            if (!failed) {
                failed = true;
                throw Exception(QStringLiteral("The display is gone"));
            }
            return ScriptedDialogs::MessageBox(Parent, Text, Caption, Flags);
        }
        bool failed = false;
    };
    const QByteArray damaged("\x01\x02 no options in here [[[");
    {
        QFile file(Store.FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    FailingFirstMessage dialogs;
    Restart();

    ASSERT_EQ(dialogs.Messages().size(), 1u) << "only the report";
    // The report adds the full stop: the exception's own text has none.
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("The display is gone."));
    EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_FALSE(Application->ShowMainForm());
    EXPECT_TRUE(Application->Terminated());
    // Destroying the window is part of the test, as this is where a half-created one could still
    // write its options over the user's file.
    Gui.reset();
    EXPECT_FALSE(QFile::exists(Store.FilePath())) << "no half-read options were saved";
    QFile kept(Store.FilePath() + QStringLiteral(".damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The user's damaged file is moved aside byte for byte, so whatever it still holds can be
    // recovered.
    EXPECT_EQ(kept.readAll(), damaged);
}

TEST_F(Lifecycle, ClosingAsksAsConfiguredAndSavesTheOptionsOnlyWhenTheWindowMayClose)
{
    struct Case {
        bool ask;
        int answer;
        bool closes;
    };
    // Every round sets a new position, 61, 62 and then 63, so a saved value can be told from the
    // round before. In the third round Cancel leaves 62 stored while the marker is 63, which shows
    // that nothing was saved.
    int marker = 60;
    // The first case scripts Cancel although no question is due: if one were asked after all, the
    // window would refuse to close and the test would notice.
    for (const Case c : { Case{ false, IDCANCEL, true }, Case{ true, IDOK, true }, Case{ true, IDCANCEL, false } }) {
        OpenKey()->WriteBool("4", c.ask);
        // Writing value "4" changes only the registry. The running window takes it over here, with
        // no restart.
        Gui->LoadCurrentProgramOptions();
        Gui->edtInfoKMH->SetPosition(++marker);
        ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);

        EXPECT_EQ(Gui->CloseQuery(), c.closes) << c.ask << " " << c.answer;

        ASSERT_EQ(dialogs.Messages().size(), c.ask ? 1u : 0u);
        if (c.ask) {
            EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Вы уверены что хотите закрыть приложение ?"));
            EXPECT_EQ(dialogs.Messages()[0].caption, Caption);
            EXPECT_EQ(dialogs.Messages()[0].flags, MB_OKCANCEL | MB_ICONWARNING);
        }
        EXPECT_EQ(OpenKey()->ReadIntegerDef("11", 0) == marker, c.closes) << "saved only when closing";
    }
}

TEST_F(Lifecycle, ARunningCalibrationRefusesClosingTheSessionsEndAndADrop)
{
    // The ordinary close question is switched off, so each message counted below must be a
    // refusal.
    OpenKey()->WriteBool("4", false);
    Gui->LoadCurrentProgramOptions();
    Plug();
    Model().Calibration.Calibrating = true;
    ScriptedDialogs dialogs;

    EXPECT_FALSE(Gui->CloseQuery());
    EXPECT_FALSE(Gui->SessionEndQuery());
    Drop({ Damaged("other.Set") });

    ASSERT_EQ(dialogs.Messages().size(), 3u);
    for (const auto& message : dialogs.Messages()) {
        EXPECT_EQ(message.text, QStringLiteral("Перед закрытием приложения закончите пожалуйста калибровку !!"));
        EXPECT_EQ(message.flags, MB_OK | MB_ICONWARNING);
    }
    EXPECT_TRUE(Model().Identified()) << "the drop left the controller alone";
    EXPECT_EQ(OpenKey()->ReadIntegerDef("11", 0), 0) << "nothing saved";
    Model().Calibration.Calibrating = false;
    // With the flag cleared the same window may close, so the calibration alone was holding it.
    EXPECT_TRUE(Gui->CloseQuery());
}

TEST_F(Lifecycle, ASigtermWhileTheCloseQuestionWaitsEndsTheSessionWhateverTheAnswerButNotACalibration)
{
    // How the application's loop ends: the session's own end gives 0.
    enum { Ended = 0, WentOn = 1, StillWaiting = 2 };
    // The first message stays on screen, as a person leaves it, while a
    // SIGTERM arrives; like a modal dialog's loop, its loop ends with the
    // application's. A later message, the refusal, lets the program go on.
    struct FirstMessageLeftOpen : ScriptedDialogs {
        // The answer is fetched before the signal is raised, which also records the message first.
        // A second message that arrives while the loop below runs therefore finds a count above 1
        // and takes the short way out.
        int MessageBox(QWidget* Parent, const QString& Text, const QString& Caption, unsigned Flags) override
        {
            const int answer = ScriptedDialogs::MessageBox(Parent, Text, Caption, Flags);
            if (Messages().size() > 1) {
                // The exit ends the application's loop and every loop nested in it, so the first
                // message, still waiting further down the stack, returns as well. exec() in the
                // test then gives 1.
                QTimer::singleShot(0, [] { QCoreApplication::exit(WentOn); });
                return answer;
            }
            ::raise(SIGTERM);
            QEventLoop().exec();
            return answer;
        }
    };
    const QString question = QStringLiteral("Вы уверены что хотите закрыть приложение ?");
    const QString calibration = QStringLiteral("Перед закрытием приложения закончите пожалуйста калибровку !!");
    struct Case {
        const char* what;
        int answer;
        bool calibrating;
        int ends;
        std::vector<QString> messages;
    };
    // During the close question the signal ends the session, and OK or Cancel no longer matters.
    // During a calibration the menu brings the first refusal and the signal the second, so the
    // same text is expected twice and the program goes on.
    const Case cases[] = {
        { "OK", IDOK, false, Ended, { question } },
        { "Cancel", IDCANCEL, false, Ended, { question } },
        { "a calibration", IDOK, true, WentOn, { calibration, calibration } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenKey()->WriteBool("4", true);
        Restart();
        if (c.calibrating) {
            Plug();
            Model().Calibration.Calibrating = true;
        }
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        FirstMessageLeftOpen dialogs;
        dialogs.Answer(c.answer);
        // The click is queued to run inside exec() below, because the program's end must meet the
        // application's own loop and the message it opens does not return at once.
        QTimer::singleShot(0, [&] { MenuClicks::Click(Gui->menuZakoncz); });
        QTimer stillWaiting;
        stillWaiting.callOnTimeout([] { QCoreApplication::exit(StillWaiting); });
        // If neither the end nor a refusal comes within 30 seconds, the loop is ended with 2, a
        // result no case expects. The test then fails instead of hanging.
        stillWaiting.start(30000);

        EXPECT_EQ(QCoreApplication::exec(), c.ends);

        std::vector<QString> shown;
        for (const auto& message : dialogs.Messages())
            shown.push_back(message.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(Gui->isVisible(), c.calibrating);
        Model().Calibration.Calibrating = false;
    }
}

TEST_F(Lifecycle, ClosingTheLinkEndsAnUnfinishedUploadVisibly)
{
    OpenKey()->WriteBool("4", false);
    Gui->LoadCurrentProgramOptions();
    const QString failed = QStringLiteral("Ошибка при загрузке");
    const QString settingsFile = Folder.filePath(QStringLiteral("upload.Set"));
    // One kind of upload: start begins it, and failureShown tells whether the window has reported
    // its end. An ASSERT in start leaves only that function, not the test.
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> start;
        // The window says so once the link has closed.
        std::function<bool(ScriptedDialogs&)> failureShown;
    };
    const Case cases[] = {
        { "settings file",
            [&](ScriptedDialogs& Dialogs) {
                ASSERT_TRUE(Model().Archives().WriteArchive(0, settingsFile));
                Dialogs.AnswerFile(settingsFile);
                MenuClicks::Click(Gui->menuSzybkieWgrywanieUstawien1);
                ASSERT_TRUE(Gui->FrmWgrywanieUstawienPostep->isVisible());
            },
            [&](ScriptedDialogs& Dialogs) {
                // Two messages are expected because the refusal to close, provoked while the
                // upload ran, is already recorded as the first. The report of the broken upload is
                // the second.
                return !Gui->FrmWgrywanieUstawienPostep->isVisible() && Model().Archives().GetUploadBlockCount() == 0
                    && Dialogs.Messages().size() == 2
                    && Dialogs.Messages()[1].text.startsWith(QStringLiteral("Загрузка архива прервалась"))
                    && Dialogs.Messages()[1].flags == (MB_OK | MB_ICONWARNING);
            } },
        { "controller firmware",
            [&](ScriptedDialogs&) {
                // The image must carry the identifier of the controller it is meant for, so the
                // number is read from the simulator's own identification: four bytes from offset
                // 2, lowest first.
                const auto identifier = qFromLittleEndian<std::uint32_t>(Sim.Identification().constData() + 2);
                SimFirmwarePage::PrepareControllerUpload(Model(), SimFirmwarePage::ControllerImage(8, identifier));
                // The bar is moved off zero by hand. Otherwise its return to 0 could not be told
                // from a bar that never moved.
                Gui->pbarAktualizacja->SetPosition(3);
                ASSERT_TRUE(Model().SendBootOn());
            },
            [&](ScriptedDialogs&) {
                return Gui->memoInfoBoot->Text() == failed && Gui->pbarAktualizacja->Position() == 0;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case plugs in anew, as the one before ended by closing the link.
        Plug();
        ScriptedDialogs dialogs;
        c.start(dialogs);
        // The upload counts as work in progress: the window stays open.
        EXPECT_FALSE(Gui->CloseQuery());
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].text,
            QStringLiteral("Перед закрытием приложения закончите пожалуйста калибровку !!"));

        // The same menu item connects and disconnects. With the link open, this click closes it.
        MenuClicks::Click(Gui->menuPolaczRozlacz);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->MorvConnection1->IsValid(); }, 60000));

        // The failure may be reported some time after the link has gone, hence a second wait
        // instead of a plain check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.failureShown(dialogs); }, 60000));
        const auto& history = Gui->MessageHistory();
        EXPECT_TRUE(std::any_of(history.begin(), history.end(), [&](const auto& Entry) {
            return Entry.Text == failed;
        })) << "the message history keeps it";
        EXPECT_FALSE(Model().Upload().IsRunning());
        EXPECT_TRUE(Gui->CloseQuery()) << "nothing runs any more";
    }
}

TEST_F(Lifecycle, AnUploadEndsWhenItsLastBlockIsConfirmedAndNotBefore)
{
    const QString settingsFile = Folder.filePath(QStringLiteral("upload.Set"));
    Plug();
    ScriptedDialogs dialogs;
    ASSERT_TRUE(Model().Archives().WriteArchive(0, settingsFile));
    dialogs.AnswerFile(settingsFile);
    MenuClicks::Click(Gui->menuSzybkieWgrywanieUstawien1);
    TFrmWgrywanieUstawienPostep& progress = *Gui->FrmWgrywanieUstawienPostep;
    ASSERT_TRUE(progress.isVisible());
    // With a single block, the first confirmation would also be the last, and closing too early
    // could not be noticed.
    ASSERT_GT(Model().Archives().GetUploadBlockCount(), 1);
    // Every confirmed block moves the bar; the window stays while any is owed.
    int shownAtClose = -1;
    // The position is read by the very check that first finds the window hidden, before later
    // events can change the bar. The value -1 stands for a window that never closed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (progress.isVisible())
                return false;
            shownAtClose = progress.pbarWgrywanie->Position();
            return true;
        },
        20000));
    EXPECT_EQ(shownAtClose, progress.pbarWgrywanie->Max());
    const auto& history = Gui->MessageHistory();
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const auto& Entry) {
        return Entry.Text
            == QStringLiteral("Настройки были успешно загружены. Наступит повторное соединение с контроллером.");
    }));
}

TEST_F(Lifecycle, OneDroppedFileOpensAndSeveralAreIgnored)
{
    ScriptedDialogs dialogs;
    const QString damaged = Damaged("broken.Set");
    // The same file twice: what counts is the number of files, not what they hold. Dropped alone
    // below, it does bring an error, so the silence here is not due to the file.
    Drop({ damaged, damaged });
    EXPECT_TRUE(dialogs.Messages().empty());

    Drop({ damaged });
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(QStringLiteral("Ошибка при открытии файла.")));
}

TEST_F(Lifecycle, AWindowFreedWhileConnectedLetsTheModelForgetItsLinkFirst)
{
    Plug();
    ASSERT_TRUE(Gui->MorvConnection1->IsValid());
    // The link is still open here, so the window's destructor has to take it apart itself. There
    // is no result to compare: a touch on freed memory would show as a crash or in a memory
    // checker.
    Gui.reset();
    SUCCEED() << "no freed link was touched";
}

// The simulated controller in a process of its own, on a pseudo-terminal
// that the window's serial port opens when it connects at start.
class FirstShow : public Lifecycle {
protected:
    void SetUp() override
    {
        // The base comes first, because the folder and the registry key used below are its own.
        Lifecycle::SetUp();
        Tool.start(QStringLiteral(PELM_SIM_PTY_TOOL), QStringList());
        // The wait also ends when the tool stops without printing a line, so a tool that cannot
        // start does not cost the full minute.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tool.canReadLine() || Tool.state() == QProcess::NotRunning; }, 60000));
        const QString line = QString::fromLocal8Bit(Tool.readLine()).trimmed();
        Path = Folder.filePath(QStringLiteral("ttySIM"));
        // The tool's first line of output is the path of its terminal. The link gives it a fixed
        // name in the test's folder, and that name is what gets saved as the port.
        ASSERT_TRUE(QFile::link(line, Path)) << line.toStdString();
        // The connection menu lists the tool's line, as the README tells.
        qputenv("PELM_EXTRA_PORTS", Path.toLocal8Bit());
        // These values are only stored here. They take effect when ShowWith() makes a new window
        // that reads them.
        auto key = OpenKey();
        key->WriteBool("1010", true);
        key->WriteInteger("1000", 1);
        key->WriteString("1002", Path);
        key->WriteBool("1007", false);
    }
    void TearDown() override
    {
        // The tool is stopped last, so the port still has its other end while the base tears down.
        Lifecycle::TearDown();
        qunsetenv("PELM_EXTRA_PORTS");
        QFile::remove(Path);
        Tool.terminate();
        EXPECT_TRUE(Tool.waitForFinished(20000));
    }
    // The order matters: the arguments must be known before the window is made, and the port
    // belongs to the new window, so it is set after Restart() but before show(), which leads to
    // the connection.
    void ShowWith(const QStringList& Arguments)
    {
        SetArguments(Arguments);
        Restart();
        Gui->SerialPort1->SetSynchronousOpen(false);
        Gui->show();
    }

    QProcess Tool;
    QString Path;
    // A question nobody scripted is answered and kept: shown for real, it
    // would wait for ever in a headless run.
    ScriptedDialogs Unscripted;
};

TEST_F(FirstShow, WithoutAnArgumentTheProgramConnectsWithTheSavedPort)
{
    ShowWith({});
    // Lists the messages nobody expected. It is called only when a check fails, so the output
    // names the question that stood in the way of connecting.
    const auto said = [this] {
        std::string texts;
        for (const auto& message : Unscripted.Messages())
            texts += message.text.toStdString() + "\n";
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().LinkResult() == 3 && Model().ConnectStage() >= 10; }, 30000))
        << said();
    EXPECT_TRUE(Unscripted.Messages().empty()) << said();
    EXPECT_FALSE(Gui->tmrSprawdzAktualizacjeOnline->Enabled()) << "update checks are off";
}

TEST_F(FirstShow, AnyArgumentKeepsTheProgramFromConnecting)
{
    // All three files hold the same unusable text. The last ending is there to show that any
    // argument, not just an archive's name, keeps the port closed.
    for (const QString& name :
        { QStringLiteral("broken.Set"), QStringLiteral("broken.Scope"), QStringLiteral("notes.txt") }) {
        ScriptedDialogs dialogs;
        ShowWith({ Damaged(name) });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, 30000)) << name.toStdString();
        EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(QStringLiteral("Ошибка при открытии файла.")));
        // One more turn of the event loop gives a connection queued behind the message its chance
        // to start, so the checks below do not come too early.
        QCoreApplication::processEvents();
        EXPECT_FALSE(Gui->MorvConnection1->IsValid()) << name.toStdString() << ": the port stays closed";
        EXPECT_NE(Model().LinkResult(), 3);
    }
}

} // namespace
