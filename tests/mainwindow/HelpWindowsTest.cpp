// The help menu's documentation and About window, and the update window.
#include "GuiFixture.h"
#include "mainwindow/TDownloadSource.h"
#include "mainwindow/TUpdateDownload.h"
#include "pages/TFrmAbout.h"
#include "pages/TFrmPobieranieAktualizacji.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTimer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QTest>

namespace {

using HelpWindows = GuiFixture;

// Runs the documentation command through four cases. A missing folder gives a message naming the
// expected path and opens nothing. An existing folder is handed to OpenUrl as a file URL, and a
// message follows only when the opener could not start or reported back later.
TEST_F(HelpWindows, DocumentationOpensTheFolderBesideTheProgramOrSaysWhyNot)
{
    const QString docs = Folder.filePath(QStringLiteral("Docs"));
    // What the desktop's opener does: opens the folder, cannot be started at
    // all, or starts and then finds nothing that opens a folder.
    enum class Opener { Opens, Missing, OpensNothing };
    Opener opener = Opener::Opens;
    QStringList opened;
    std::function<void()> notOpened;
    // The stub has both ways to fail: returning false means no opener could be started, while
    // returning true and calling NotOpened later means one started but opened nothing. It reads
    // `opener` by reference, so each case below changes its answer without installing it again.
    Gui->OpenUrl = [&](const QString& Url, const std::function<void()>& NotOpened) {
        opened << Url;
        if (opener == Opener::OpensNothing)
            notOpened = NotOpened;
        return opener != Opener::Missing;
    };
    Gui->ProgramFolder = Folder.path();
    struct Case {
        bool folder;
        Opener opener;
        const char* said; // the message's first line, none when the folder opened
    };
    // The order matters: the case without a folder comes first, because the folder made for the
    // second case stays in place for the later ones.
    for (const Case c : { Case{ false, Opener::Opens, "Папка документации не найдена:" },
             Case{ true, Opener::Missing,
                 "Не удалось открыть папку документации: нет программы, которая открыла бы её (xdg-open из пакета "
                 "xdg-utils). Откройте её сами:" },
             Case{ true, Opener::OpensNothing,
                 "Не удалось открыть папку документации: ни одна программа не смогла открыть её. Откройте её сами:" },
             Case{ true, Opener::Opens, nullptr } }) {
        if (c.folder)
            QDir(Folder.path()).mkdir(QStringLiteral("Docs"));
        opener = c.opener;
        opened.clear();
        // Cleared for each case, so that a callback kept from the OpensNothing case is not called
        // again in the next one.
        notOpened = nullptr;
        ScriptedDialogs dialogs;
        MenuClicks::Click(Gui->menuDokumentacja);
        // A URL is requested as soon as the folder exists, even when the opener then fails, so
        // only the first case leaves the list empty.
        EXPECT_EQ(opened, c.folder ? QStringList{ QUrl::fromLocalFile(docs).toString() } : QStringList{});
        // The opener's late answer that nothing took the folder.
        if (notOpened)
            notOpened();
        QStringList said;
        for (const auto& message : dialogs.Messages())
            said << message.text;
        // The path stands on a line of its own below the reason, so the user can copy it. With no
        // text expected, the list of messages must be empty.
        EXPECT_EQ(said, c.said ? QStringList{ QString::fromUtf8(c.said) + u'\n' + docs } : QStringList{})
            << "folder " << c.folder << ", opener " << static_cast<int>(c.opener);
    }
}

TEST_F(HelpWindows, AboutShowsTheProgramWithoutDriverRowsAndOpensItsLinks)
{
    QStringList opened;
    Gui->OpenUrl = [&](const QString& Url, const std::function<void()>&) {
        opened << Url;
        return true;
    };
    ScriptedDialogs dialogs;
    TFrmAbout* about = Gui->FrmAbout;
    // The answer runs while the About window is open, so both links are clicked in the live window
    // before mrCancel closes it.
    dialogs.AnswerForm([&](TForm&) {
        QTest::mouseClick(about->lblwww, Qt::LeftButton);
        QTest::mouseClick(about->lblMail, Qt::LeftButton);
        return mrCancel;
    });
    MenuClicks::Click(Gui->menuOProgramie);
    EXPECT_EQ(dialogs.Forms(), std::vector<QString>{ QStringLiteral("FrmAbout") });
    EXPECT_EQ(about->Caption(), QStringLiteral("О программе")) << "the window's own title, not the program's name";
    EXPECT_TRUE(about->lblNazwaProgramu->Caption().startsWith(QStringLiteral("PELM VUSK ver. ")));
    EXPECT_FALSE(about->lblDataKompilacji->Caption().isEmpty());
    EXPECT_EQ(about->lblWersjaJezyka->Caption(), QStringLiteral("1"));
    EXPECT_EQ(about->lblSterownikiZalecane->Caption(), QStringLiteral("2.08.14"));
    EXPECT_FALSE(about->Panel13->isVisibleTo(about)) << "no FTDI cable was opened";
    EXPECT_FALSE(about->Panel14->isVisibleTo(about));
    EXPECT_TRUE(about->Image1->isVisibleTo(about)) << "the picture is embedded";
    // The order is that of the clicks: the page address goes out as its caption stands, the mail
    // address with "mailto:" put before it.
    EXPECT_EQ(opened, (QStringList{ about->lblwww->Caption(), QStringLiteral("mailto:") + about->lblMail->Caption() }));
}

TEST_F(HelpWindows, AboutLinksSayWhenNothingOpenedThem)
{
    // No opener to start, or one that starts and then finds nothing for the
    // link: its late answer comes while the window is still open.
    bool starts = false;
    std::function<void()> notOpened;
    Gui->OpenUrl = [&](const QString&, const std::function<void()>& NotOpened) {
        if (starts)
            notOpened = NotOpened;
        return starts;
    };
    TFrmAbout* about = Gui->FrmAbout;
    for (TLabel* link : { about->lblwww, about->lblMail })
        for (const bool opener : { false, true }) {
            // The OpenUrl stub holds `starts` by reference, so this assignment decides what it
            // returns for the click in this pass.
            starts = opener;
            notOpened = nullptr;
            // New for each pass, so the count of messages checked below covers this one click
            // only.
            ScriptedDialogs dialogs;
            dialogs.AnswerForm([&](TForm&) {
                QTest::mouseClick(link, Qt::LeftButton);
                if (notOpened)
                    notOpened();
                return mrCancel;
            });
            MenuClicks::Click(Gui->menuOProgramie);
            // The message names the URL that was handed over, not the caption, so for the mail
            // link it includes the "mailto:" prefix.
            const QString url = link == about->lblMail ? QStringLiteral("mailto:") + link->Caption() : link->Caption();
            const QString said = opener
                ? QStringLiteral("Не удалось открыть ссылку %1: ни одна программа не смогла открыть её. Откройте её "
                                 "сами.")
                : QStringLiteral("Не удалось открыть ссылку %1: нет программы, которая открыла бы её (xdg-open из "
                                 "пакета xdg-utils). Откройте её сами.");
            ASSERT_EQ(dialogs.Messages().size(), 1u) << url.toStdString() << ", opener started " << opener;
            EXPECT_EQ(dialogs.Messages()[0].text, said.arg(url));
            EXPECT_EQ(dialogs.Messages()[0].flags, MB_OK | MB_ICONWARNING);
        }
}

// The version is written from its hexadecimal digits. Of the eight, the first three are dropped,
// the fourth stands alone, and the last two pairs follow after dots: 0x00020814 gives "2.08.14"
// and 0xABC3A0F1 gives "3.A0.F1". Zeros within a pair are kept.
TEST_F(HelpWindows, DriverVersionTextDropsTheFirstThreeDigits)
{
    struct Case {
        std::uint32_t Version;
        const char* Text;
    };
    for (const Case c : { Case{ 0x00020814, "2.08.14" }, Case{ 0x00021200, "2.12.00" }, Case{ 0xABC3A0F1, "3.A0.F1" } })
        EXPECT_EQ(TSterownik::DriverVersionText(c.Version), QString::fromLatin1(c.Text));
}

// A transfer that reports its work to the update window.
class FakeDownload : public TDownloadSource {
public:
    int Tag() const override { return FTag; }
    void SetTag(int Value) override { FTag = Value; }
    std::int64_t TotalSize() const override { return Total; }
    void Disconnect() override { ++Disconnects; }

    // The update window acts for a source whose tag is 1 and ignores one whose tag is 0; ending
    // the download by hand sets the tag back to 0.
    int FTag = 1;
    std::int64_t Total = 1000;
    int Disconnects = 0;
};

TEST_F(HelpWindows, UpdateCheckOnlySwitchesItsTimerOff)
{
    Gui->tmrSprawdzAktualizacjeOnline->SetInterval(10);
    Gui->tmrSprawdzAktualizacjeOnline->SetEnabled(true);
    // The timer is due after 10 ms; the long limit only leaves room for a slow machine, as the
    // wait ends once the timer is off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->tmrSprawdzAktualizacjeOnline->Enabled(); }, 30000));
    // Switched on again so that the menu handler's own effect can be told from that of the timer.
    Gui->tmrSprawdzAktualizacjeOnline->SetEnabled(true);
    // The item is hidden in this build, so no person picks it; the handler
    // it would run is what the timer's end leaves behind.
    EXPECT_FALSE(MenuClicks::Reachable(Gui->menuSprawdzAktualizacje));
    Gui->menuSprawdzAktualizacje->Click();
    EXPECT_FALSE(Gui->tmrSprawdzAktualizacjeOnline->Enabled());
    EXPECT_FALSE(Gui->UpdateDownload().Window().isVisible());
}

TEST_F(HelpWindows, UpdateWorkEventsActOnlyForTheDownload)
{
    TUpdateDownload& update = Gui->UpdateDownload();
    TProgressBar& bar = *update.Window().ProgressBar;
    FakeDownload other;
    // With tag 0 the source is not the update download, so its events must neither show the window
    // nor move the bar.
    other.FTag = 0;
    update.WorkBegin(other, 1000);
    update.Work(other, 500);
    EXPECT_FALSE(update.Window().isVisible());
    EXPECT_EQ(bar.Position(), 0);

    FakeDownload download;
    update.WorkBegin(download, 1000);
    EXPECT_TRUE(update.Window().isVisible());
    // (count x maximum + maximum / 2) / total, in 64 bits: sizes past 2 GiB
    // do not wrap.
    struct Case {
        std::int64_t Total, Count;
        int Position;
    };
    // With a maximum of 100, a count of 9 out of 1000 gives (900 + 50) / 1000 = 0, 10 gives 1050 /
    // 1000 = 1, and 999 gives 99950 / 1000 = 99, so the bar reaches 100 only with the last byte
    // here.
    for (const Case c :
        { Case{ 1000, 0, 0 }, Case{ 1000, 9, 0 }, Case{ 1000, 10, 1 }, Case{ 1000, 999, 99 }, Case{ 1000, 1000, 100 },
            Case{ 6'000'000'000, 3'000'000'000, 50 }, Case{ 6'000'000'000, 6'000'000'000, 100 } }) {
        // The total changes after WorkBegin was told 1000, so Work has to take it from the source
        // at each call.
        download.Total = c.Total;
        update.Work(download, c.Count);
        EXPECT_EQ(bar.Position(), c.Position) << c.Count;
    }
    update.WorkEnd(download);
    EXPECT_FALSE(update.Window().isVisible());
    // A transfer that ends by itself closes the window without a disconnect, and no question is
    // asked.
    EXPECT_EQ(download.Disconnects, 0);
}

TEST_F(HelpWindows, ClosingTheUpdateWindowAsksBeforeEndingTheDownload)
{
    TUpdateDownload& update = Gui->UpdateDownload();
    FakeDownload download;
    update.WorkBegin(download, 1000);
    ScriptedDialogs dialogs;
    // Refusing the question leaves everything as it was: the window stays open, the source stays
    // connected and keeps its tag.
    dialogs.Answer(IDCANCEL);
    update.Window().close();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Хотите ли Вы прервать загрузку актуализации ?"));
    EXPECT_TRUE(update.Window().isVisible());
    EXPECT_EQ(download.Disconnects, 0);
    EXPECT_EQ(download.Tag(), 1);

    // Agreeing disconnects the source once and clears its tag. That tag is what makes later events
    // of the same source count as foreign.
    dialogs.Answer(IDOK);
    update.Window().close();
    EXPECT_FALSE(update.Window().isVisible());
    EXPECT_EQ(download.Disconnects, 1);
    EXPECT_EQ(download.Tag(), 0);
    // Closed again with no download: no question.
    update.Window().close();
    // Still the two questions from before, so the third close went through without asking.
    EXPECT_EQ(dialogs.Messages().size(), 2u);
}

} // namespace
