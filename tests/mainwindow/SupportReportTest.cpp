// The support report from the menu to the mail server on loopback.
#include "GuiFixture.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSupportReport.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TQtDialogs.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SmtpSink.h"
#include "tests/support/WindowMouse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Types text as key presses carrying it, letters of any alphabet alike.
void Type(QWidget* Widget, const QString& Text)
{
    // The event's text carries the letter, so the key code can stay unknown. One event goes out
    // for each UTF-16 unit, which suits the texts typed here, whose letters take one unit apiece.
    for (const QChar c : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Drives a report as a user does, with keys, clicks and the menu, while SmtpSink plays the mail
// server. A sending test starts the sink, stores its port and login with SetAccount, opens the
// form, which needs the archive written first, and clicks Send. The sending goes on in the event
// loop, so the tests wait for a message in Dialogs before they judge the outcome. Archive follows
// the clock: moving Now changes the name it returns.
class SupportReportTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // An archive name of this test and this run alone: the reports go to
        // the user's documents folder, which parallel runs share.
        const QString name = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The hash of the test's name plus the process number, modulo the 86400 seconds of a day,
        // becomes the time of day that the archive's name carries. A remainder of 3661 gives
        // 01:01:01, so the name ends in _010101.Scope.
        Now = QDateTime(Now.date(), QTime(0, 0).addSecs((qHash(name) + QCoreApplication::applicationPid()) % 86400));
        // Stands in for the question whether the computer is online, so the tests do not depend on
        // a real network. Connected is read at each call, so a test may change it later.
        Report().Online = [this] { return Connected; };
        // A file left by an aborted run would fail the checks that nothing was written.
        QDir(Gui->SystemSettings().Folder).remove(Archive());
        Gui->resize(1000, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    }
    void TearDown() override
    {
        // Comes before the base's TearDown because Archive needs Gui. It removes just the file
        // named by the present clock; a test that writes under another name has to remove that
        // file itself.
        QDir(Gui->SystemSettings().Folder).remove(Archive());
        GuiFixture::TearDown();
    }
    TSupportReport& Report() { return Gui->SupportReport(); }
    TFrmWysylanieZgloszenia& Form() { return Report().Form(); }
    // The archive a report made at the fixture's clock goes to.
    QString Archive() const
    {
        // The fixed parts are quoted so that letters such as M and d are not read as date fields.
        // Make and model are fixed here too, so a test that changes them has to ask
        // Report().ArchiveName().
        return Gui->SystemSettings().Folder + Now.toString(QStringLiteral("'/Mark_Model_'yyyyMMdd_HHmmss'.Scope'"));
    }
    void SetAccount(const SmtpSink& Sink, const QString& Password, int Timeout = 20)
    {
        auto store = OpenKey();
        store->OpenKey(QStringLiteral("Report"), true);
        store->WriteString(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        store->WriteInteger(QStringLiteral("Port"), Sink.Port());
        store->WriteString(QStringLiteral("Account"), QString::fromLatin1(SmtpSink::User));
        store->WriteString(QStringLiteral("Password"), Password);
        store->WriteString(QStringLiteral("Recipient"), QStringLiteral("service@pelm.test"));
        // Points the client at the sink's certificate authority, so that its certificate can be
        // verified.
        store->WriteString(QStringLiteral("CaFile"), Sink.CaFile());
        store->WriteInteger(QStringLiteral("Timeout"), Timeout);
    }
    void TypeCustomer(const QString& Name, const QString& Email, const QString& Telephone)
    {
        for (auto [edit, text] : { std::pair{ Gui->edtImieNazwisko, Name }, std::pair{ Gui->edtEmail, Email },
                 std::pair{ Gui->edtTelefon, Telephone } }) {
            // Some tests type several customers in a row; without clearing, the new text would be
            // added to the old.
            edit->LineEdit()->clear();
            Type(edit->LineEdit(), text);
        }
    }
    // Opens the form through the menu and types the description, a line at
    // a time.
    void OpenForm(const QStringList& Lines)
    {
        MenuClicks::Click(Gui->menuWyslijZgloszenie);
        // No wait comes before this check, so the archive has to be written and the form open when
        // the click returns. A failed ASSERT leaves just this helper, not the test.
        ASSERT_TRUE(Form().isVisible()) << "the form opens once the archive is written";
        QPlainTextEdit* memo = Form().memOpis->findChild<QPlainTextEdit*>();
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            // Return goes between the lines and not after the last, so the description ends with
            // its last letter.
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            Type(memo, Lines[i]);
        }
    }
    void ClickSend() { QTest::mouseClick(Form().btnWyslijZgloszenie->Button(), Qt::LeftButton); }
    // The expected text comes from the language module itself, so the checks compare which message
    // was shown and not its wording.
    QString MessageText(int Key) const { return Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(11, Key, 3)); }

    ScriptedDialogs Dialogs;
    bool Connected = true;
};

TEST_F(SupportReportTest, ReportArrivesWithItsArchive)
{
    SmtpSink sink(SmtpSink::Tls);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QString::fromLatin1(SmtpSink::Password));
    TypeCustomer(QStringLiteral("Иван Петров"), QStringLiteral("ivan@example.org"), QStringLiteral("+380 44 123"));
    // A line with a single dot ends a message in SMTP, so it has to be escaped on the way or the
    // text after it would be lost. The body check below expects all three lines.
    OpenForm({ QStringLiteral("Нет перехода на газ"), QStringLiteral("."), QStringLiteral("конец") });
    EXPECT_EQ(Form().edtImieNazwisko->Text(), QStringLiteral("Иван Петров"));
    EXPECT_EQ(Form().edtZalacznik1->Text(), Archive());
    EXPECT_FALSE(Form().edtZalacznik1->isEnabled());

    // The form hides at once and the status line says that the report is on its way; the result
    // comes later as a message, here text 42.
    ClickSend();
    EXPECT_FALSE(Form().isVisible());
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(), Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, 83, 3)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Messages().empty(); }, 60000));
    EXPECT_EQ(Dialogs.Messages().back().text, MessageText(42));

    const QString headers = QString::fromUtf8(sink.Mail(1, "headers"));
    EXPECT_TRUE(headers.contains(QStringLiteral("Subject: Иван Петров\n"))) << headers.toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Reply-To: Иван Петров <ivan@example.org>\n")))
        << headers.toStdString();
    EXPECT_EQ(QString::fromUtf8(sink.Mail(1, "body")),
        QStringLiteral("Name:\t Иван Петров\r\nTel.:\t +380 44 123\r\nE-mail:\t ivan@example.org\r\n\r\n"
                       "Dsecription:\r\n\r\nНет перехода на газ\r\n.\r\nконец"));
    QFile archive(Archive());
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_EQ(sink.Mail(1, "attachment"), archive.readAll());
}

TEST_F(SupportReportTest, EmptyEmailSendsNoReplyTo)
{
    SmtpSink sink(SmtpSink::Tls);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QString::fromLatin1(SmtpSink::Password));
    TypeCustomer(QStringLiteral("Jan"), QString(), QString());
    OpenForm({ QStringLiteral("x") });
    ClickSend();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Messages().empty(); }, 60000));
    // An empty address leaves the header out altogether, while the body keeps its E-mail line with
    // nothing after the label.
    EXPECT_FALSE(QString::fromUtf8(sink.Mail(1, "headers")).contains(QStringLiteral("Reply-To")));
    EXPECT_TRUE(sink.Mail(1, "body").startsWith("Name:\t Jan\r\nTel.:\t \r\nE-mail:\t \r\n"));
}

TEST_F(SupportReportTest, FieldsThatWouldForgeAMailAreRefusedInTheForm)
{
    struct Case {
        QString Name, Email, Telephone;
        int Message;
    };
    // Text 301 answers control characters (carriage return, line feed, tab) in any of the three
    // fields, 302 an address that is not one plain mailbox. In the last two rows, 65 letters
    // before the @ are one over the 64 that SMTP allows, and a domain of 125 * 2 + 3 = 253
    // characters makes an address of 4 + 253 = 257, over the limit of 254.
    const Case cases[] = {
        { QStringLiteral("Jan\rBcc: all@example.org"), QString(), QString(), 301 },
        { QStringLiteral("Jan"), QStringLiteral("jan@example.org\nBcc: x@example.org"), QString(), 301 },
        { QStringLiteral("Jan"), QString(), QStringLiteral("123\t456"), 301 },
        { QStringLiteral("Jan"), QStringLiteral("jan@example.org, eve@example.org"), QString(), 302 },
        { QStringLiteral("Jan"), QStringLiteral("Jan <jan@example.org>"), QString(), 302 },
        { QStringLiteral("Jan"), QStringLiteral("jan@localhost"), QString(), 302 },
        { QStringLiteral("Jan"), QString(65, QLatin1Char('j')) + QStringLiteral("@example.org"), QString(), 302 },
        { QStringLiteral("Jan"), QStringLiteral("jan@") + QStringLiteral("a.").repeated(125) + QStringLiteral("org"),
            QString(), 302 },
    };
    SmtpSink sink(SmtpSink::Tls);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QString::fromLatin1(SmtpSink::Password));
    for (const Case& c : cases) {
        // As a vehicle archive may bring them into the customer fields.
        Gui->edtImieNazwisko->SetText(c.Name);
        Gui->edtEmail->SetText(c.Email);
        Gui->edtTelefon->SetText(c.Telephone);
        OpenForm({ QStringLiteral("x") });
        // Taken before the click, so the one new message is known to come from it, at once and
        // without a wait.
        const std::size_t before = Dialogs.Messages().size();
        ClickSend();
        ASSERT_EQ(Dialogs.Messages().size(), before + 1);
        EXPECT_EQ(Dialogs.Messages().back().text, MessageText(c.Message)) << c.Name.toStdString();
        EXPECT_TRUE(Form().isVisible());
        EXPECT_FALSE(Report().Sender().Busy());
        // The next OpenForm checks that the form is visible, which a form still open from this
        // case would satisfy by itself.
        Form().Close();
    }
    // A mail let through by any of the cases would stand here as number 1.
    EXPECT_TRUE(sink.Mail(1).isEmpty());
}

TEST_F(SupportReportTest, NothingIsWrittenWithoutTheInternetOrAnAccount)
{
    struct Case {
        bool Online;
        bool Account;
        int Message;
    };
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    for (const Case c : { Case{ false, true, 41 }, Case{ true, false, 303 } }) {
        Connected = c.Online;
        // Clears what the case before stored, so the case without an account really has none. The
        // offline case does have one, which leaves the missing connection as the reason for its
        // message.
        OpenKey()->DeleteKey(QStringLiteral("Report"));
        if (c.Account)
            SetAccount(sink, QStringLiteral("x"));
        MenuClicks::Click(Gui->menuWyslijZgloszenie);
        ASSERT_FALSE(Dialogs.Messages().empty());
        EXPECT_EQ(Dialogs.Messages().back().text, MessageText(c.Message));
        EXPECT_FALSE(QFile::exists(Archive()));
        EXPECT_FALSE(Form().isVisible());
        // A report left pending could make the next archive that the user saves open the form.
        EXPECT_FALSE(Model().Archives().ReportPending);
    }
}

TEST_F(SupportReportTest, ArchiveThatCannotBeWrittenIsReportedAndOpensNothingLater)
{
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QStringLiteral("x"));
    // A folder where the archive should go: the save fails.
    ASSERT_TRUE(QDir().mkpath(Archive()));
    MenuClicks::Click(Gui->menuWyslijZgloszenie);
    // Removed before the checks, since a failed ASSERT would leave the folder behind: QDir::remove
    // in TearDown deletes files, not folders.
    QDir(Archive()).removeRecursively();
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_TRUE(Dialogs.Messages().back().text.startsWith(MessageText(304)));
    EXPECT_FALSE(Form().isVisible());
    // A recording the user saves later is no report.
    ASSERT_TRUE(Model().Archives().WriteArchive(1, Folder.filePath(QStringLiteral("later.Scope"))));
    EXPECT_FALSE(Form().isVisible());
}

TEST_F(SupportReportTest, MakeAndModelNeverLeaveTheDocumentsFolder)
{
    EXPECT_EQ(Report().ArchiveName(), Archive());
    // Slashes and backslashes become underscores while dots stay: ../../etc turns into .._.._etc,
    // a plain name and no longer a path.
    Model().Vehicle().VehicleInfo.Make = QStringLiteral("../../etc");
    Model().Vehicle().VehicleInfo.Model = QStringLiteral("A\\B/C");
    const QFileInfo name(Report().ArchiveName());
    EXPECT_EQ(name.path(), Gui->SystemSettings().Folder);
    EXPECT_EQ(name.fileName(), Now.toString(QStringLiteral("'.._.._etc_A_B_C_'yyyyMMdd_HHmmss'.Scope'")));
}

TEST_F(SupportReportTest, LongMakeAndModelShareTheBytesOfAFileName)
{
    // The stamp takes 1 + 8 + 1 + 6 + 6 = 22 bytes. Of the 248 allowed, the stamp and the
    // underscore between the names leave 225 for make and model; when both are long, the make may
    // fill 112.
    const QString stamp = Now.toString(QStringLiteral("'_'yyyyMMdd_HHmmss'.Scope'"));
    const QString make = QStringLiteral("Жигули").repeated(10);
    const QString model = QStringLiteral("Ё").repeated(200);
    // In UTF-8 bytes, 56 Cyrillic letters make 112. VW takes 2 and leaves 223, or 111 letters.
    // Thirty-seven accented letters of 3 bytes take 111 and leave 114, or 57 letters. In the last
    // case 55 letters and a blank fill 111 bytes, the next letter does not fit and the blank is
    // dropped: 110 bytes, leaving 115, again 57 letters.
    const struct {
        QString Make, Model, Name;
    } cases[] = {
        // Sixty letters each, two bytes a letter: each keeps fifty-six, and
        // the name leaves room for the twin an archive is written to first.
        { make, QStringLiteral("Ж").repeated(60),
            make.left(56) + QStringLiteral("_") + QStringLiteral("Ж").repeated(56) },
        // A short make stays whole, the model takes the rest.
        { QStringLiteral("VW"), model, QStringLiteral("VW_") + model.left(111) },
        // A cut never splits a letter from its accent, nor leaves a blank at
        // the end; the model takes the bytes the make left.
        { QStringLiteral("e\u0301").repeated(50), model,
            QStringLiteral("e\u0301").repeated(37) + QStringLiteral("_") + model.left(57) },
        { QStringLiteral("Ж").repeated(55) + QStringLiteral(" Ж").repeated(10), model,
            QStringLiteral("Ж").repeated(55) + QStringLiteral("_") + model.left(57) },
    };
    for (const auto& c : cases) {
        Model().Vehicle().VehicleInfo.Make = c.Make;
        Model().Vehicle().VehicleInfo.Model = c.Model;
        const QString name = QFileInfo(Report().ArchiveName()).fileName();
        EXPECT_EQ(name, c.Name + stamp);
        // Bytes are counted, not characters. The accented case reaches the limit exactly: 111 + 1
        // + 114 + 22 = 248.
        EXPECT_LE(name.toUtf8().size(), 248);
    }
}

TEST_F(SupportReportTest, ReportFromACarWithLongNamesAndAnyNameArrives)
{
    SmtpSink sink(SmtpSink::Tls);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QString::fromLatin1(SmtpSink::Password));
    Model().Vehicle().VehicleInfo.Make = QStringLiteral("Жигули").repeated(10);
    Model().Vehicle().VehicleInfo.Model = QStringLiteral("Ж").repeated(60);
    // Archive knows just the fixture's make and model, so the name is asked from the program.
    // TearDown would miss this file for the same reason; the guard removes it even when an ASSERT
    // ends the test early.
    const QString archive = Report().ArchiveName();
    const auto removeArchive = qScopeGuard([&] { QFile::remove(archive); });
    // Names too long for one header line: a word, words, another alphabet,
    // a run of blanks.
    const QString names[] = { QString(1000, QLatin1Char('x')), QStringLiteral("Jan Kowalski ").repeated(80).trimmed(),
        QStringLiteral("Иван Петров ").repeated(60).trimmed(),
        QLatin1Char('a') + QString(1000, QLatin1Char(' ')) + QLatin1Char('b') };
    int mails = 0;
    // SMTP allows 998 characters in a line, and each name is over that: 1000, 80 * 13 - 1 = 1039
    // and 1002 characters, and for the Cyrillic one 719 characters that take 1319 bytes in UTF-8.
    for (const QString& name : names) {
        TypeCustomer(name, QStringLiteral("jan@example.org"), QString());
        OpenForm({ QStringLiteral("opis") });
        ASSERT_EQ(Form().edtZalacznik1->Text(), archive);
        // Messages of earlier rounds stay in the list, so the wait below is for a longer list and
        // not for a filled one.
        const std::size_t before = Dialogs.Messages().size();
        ClickSend();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs.Messages().size() > before; }, 60000));
        EXPECT_EQ(Dialogs.Messages().back().text, MessageText(42)) << name.left(20).toStdString();
        const QString headers = QString::fromUtf8(sink.Mail(++mails, "headers"));
        EXPECT_TRUE(headers.contains(QStringLiteral("Subject: %1\n").arg(name))) << headers.left(300).toStdString();
        // The sink's parser puts a blank between the encoded words of a
        // long name, which mail programs join.
        const QString replyTo = headers.section(QStringLiteral("Reply-To: "), 1).section(QLatin1Char('\n'), 0, 0);
        // Blanks are taken out of both sides, so this checks the letters and the address; the
        // blanks of the name are covered by the Subject check above.
        EXPECT_EQ(QString(replyTo).remove(QLatin1Char(' ')),
            QString(name).remove(QLatin1Char(' ')) + QStringLiteral("<jan@example.org>"));
        EXPECT_EQ(QString::fromUtf8(sink.Mail(mails, "name")), QFileInfo(archive).fileName());
    }
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The clock stood still, so the rounds share one file name, and the file on disk now belongs
    // to the last mail.
    EXPECT_EQ(sink.Mail(mails, "attachment"), file.readAll());
}

TEST_F(SupportReportTest, AReportOnItsWayKeepsItsFormAndArchiveUntilItEnds)
{
    // A server that never answers keeps the first report on its way until
    // the time-out.
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    // The time-out has to outlast the steps up to the second click, which needs the first report
    // still on its way.
    SetAccount(sink, QStringLiteral("x"), 5);
    TypeCustomer(QStringLiteral("Jan"), QStringLiteral("jan@example.org"), QString());
    OpenForm({ QStringLiteral("first") });
    // Kept before the clock moves, because Archive gives another name afterwards.
    const QString first = Archive();
    ClickSend();
    ASSERT_FALSE(Form().isVisible());
    ASSERT_TRUE(Report().Sender().Busy());

    // Asked again a second later, the program says the report is on its
    // way: no form over it, no archive of its own.
    Now = Now.addSecs(1);
    // With another customer on the main window, the returning form shows whether it holds what was
    // sent or what stands there now.
    TypeCustomer(QStringLiteral("Piotr"), QString(), QString());
    MenuClicks::Click(Gui->menuWyslijZgloszenie);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].text, Gui->LanguageModule()->GetTagText(LanguageKeys::PackTag(10, 83, 3)));
    EXPECT_FALSE(Form().isVisible());
    EXPECT_FALSE(QFile::exists(Archive()));
    QFile::remove(Archive());

    // The failure brings the first report back as it was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs.Messages().size() > 1; }, 60000));
    EXPECT_TRUE(Dialogs.Messages().back().text.startsWith(MessageText(307)));
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Form().memOpis->Text(), QStringLiteral("first"));
    EXPECT_EQ(Form().edtImieNazwisko->Text(), QStringLiteral("Jan"));
    EXPECT_EQ(Form().edtZalacznik1->Text(), first);
    EXPECT_TRUE(QFile::exists(first));
    // TearDown looks for the archive of the moved clock and would leave this one behind.
    QFile::remove(first);
    EXPECT_TRUE(Form().btnWyslijZgloszenie->isEnabled()) << "the form may send again";
}

// The user asks for a report while one is on its way, and keeps the notice
// that says so open until the send fails: the form that comes back, above
// everything, must take the user's input, with the real modal dialogs.
TEST_F(SupportReportTest, AFailureWhileTheUserReadsTheSendingNoticeLeavesTheFormUsable)
{
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QStringLiteral("x"), 1);
    OpenForm({ QStringLiteral("opis") });
    ClickSend();
    ASSERT_TRUE(Report().Sender().Busy());
    TQtDialogs real;
    TDialogs* scripted = SetDialogs(&real);
    // Declared after real, so it runs first and the scripted dialogs are back before real is
    // destroyed.
    const auto restore = qScopeGuard([&] { SetDialogs(scripted); });
    // The user, at each tick in whichever modal run is on: reads the failure
    // and presses Return, then clicks the form's close button, and at last
    // presses Return blindly on whatever still holds the program.
    enum class Step { AwaitFailure, ClickForm, SeeForm, Done } step = Step::AwaitFailure;
    bool formTookClick = false;
    QTimer user;
    // The timer also fires inside the event loop that a modal box runs, so the same thread can
    // wait in a box and press its keys. box is null when the active modal widget is not a message
    // box or there is none.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        switch (step) {
        case Step::AwaitFailure:
            // The sending notice is passed over here; the user moves on when the failure's text is
            // in front.
            if (box && box->text().startsWith(MessageText(307))) {
                QTest::keyClick(box, Qt::Key_Return);
                step = Step::ClickForm;
            }
            break;
        case Step::ClickForm:
            // A form can count as visible before its window is on the screen, so the click waits
            // until the window is exposed.
            if (Form().isVisible() && Form().windowHandle()->isExposed()) {
                WindowMouse::Click(Form().btnZamknij->Button(), Form().btnZamknij->Button()->rect().center());
                step = Step::SeeForm;
            }
            break;
        case Step::SeeForm:
            // Judged again at each tick, so the last look counts. If a notice still blocked the
            // form, the click would be lost and the form would stay visible; Return then closes
            // the boxes left over, so the test ends in a failed check and not in a hang.
            formTookClick = !Form().isVisible();
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
            else
                step = Step::Done;
            break;
        case Step::Done:
            break;
        }
    });
    user.start(20);
    // With the real dialogs this call returns once the notice is closed, so the failure and the
    // user's steps can take place inside it.
    MenuClicks::Click(Gui->menuWyslijZgloszenie);
    ASSERT_TRUE(QTest::qWaitFor([&] { return step == Step::Done; }, 60000));
    EXPECT_TRUE(formTookClick);
    EXPECT_FALSE(Report().Sender().Busy());
}

TEST_F(SupportReportTest, RefusedLoginBringsTheFormBackFilled)
{
    SmtpSink sink(SmtpSink::Tls);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QStringLiteral("wrong"));
    TypeCustomer(QStringLiteral("Jan"), QStringLiteral("jan@example.org"), QString());
    OpenForm({ QStringLiteral("opis") });
    ClickSend();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Messages().empty(); }, 60000));
    // The server answers and refuses the password, which gives text 305 and not the 307 of a
    // server that stays silent.
    EXPECT_TRUE(Dialogs.Messages().back().text.startsWith(MessageText(305)));
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Form().memOpis->Text(), QStringLiteral("opis"));
    EXPECT_TRUE(sink.Mail(1).isEmpty());
}

TEST_F(SupportReportTest, SilentServerEndsByTheTimeOutWhileTheWindowRuns)
{
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QStringLiteral("x"), 1);
    OpenForm({ QStringLiteral("opis") });
    int ticks = 0;
    QTimer timer(Gui.get());
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    ClickSend();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Messages().empty(); }, 60000));
    EXPECT_TRUE(Dialogs.Messages().back().text.startsWith(MessageText(307)));
    // More than 5 ticks of 50 ms take about 300 ms of running event loop. Had the click itself
    // blocked until the time-out, the message would have been there at once and the count close to
    // zero.
    EXPECT_GT(ticks, 5) << "the window's timers ran while the server kept silent";
}

TEST_F(SupportReportTest, EscapeClosesTheFormWithoutSending)
{
    SmtpSink sink(SmtpSink::Silent);
    ASSERT_TRUE(sink.Started());
    SetAccount(sink, QStringLiteral("x"));
    OpenForm({ QStringLiteral("opis") });
    // The key goes to the memo, where a user would be typing, so Escape has to get through it to
    // the form.
    QTest::keyClick(Form().memOpis->findChild<QPlainTextEdit*>(), Qt::Key_Escape);
    EXPECT_FALSE(Form().isVisible());
    EXPECT_FALSE(Report().Sender().Busy());
}

} // namespace
