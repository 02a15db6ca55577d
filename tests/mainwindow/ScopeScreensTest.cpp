// Renders the oscilloscope page with a recording under the cursor, its own
// window and the trace settings for people to look at, in both languages:
// build/screens/scope-*.png.
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TScopeTraces.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmUstawieniaWykresu.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TSpeedButton.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimEngine.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the main window through the oscilloscope in languages 3 and 17 and saves four pictures
// for each. A pass loads the language, translates the form, fills the main scope with a simulated
// recording, then shoots the page, the scope's own window, the main window without the page and
// the trace settings. Shot puts the Language member into the file name, so the test sets it before
// the first picture. A pass leaves the windows as it found them, since the next one repeats the
// same clicks.
class ScopeScreens : public GuiFixture {
protected:
    void Shot(QWidget& Window, const QString& Name)
    {
        // A grab during a pending layout could show controls in their old places. A timeout is
        // reported, but the picture is still saved.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(Window.grab().toImage().save(folder + QStringLiteral("/scope-%1-%2.png").arg(Name).arg(Language)));
    }
    // Two minutes of the simulated engine revving between idle and 3000.
    void LoadRecording()
    {
        SimEngine engine;
        QByteArray bytes;
        for (int r = 0; r < 1200; ++r) {
            // The cosine runs from 1 to -1, so the speed goes from 800 to 800 + 1100 * 2 = 3000.
            engine.State.Speed = 800 + 1100 * (1 - std::cos(r / 90.0));
            engine.State.Load = 30 + 25 * std::sin(r / 70.0);
            QByteArray record = engine.LiveReply(0);
            reinterpret_cast<MorvPacketHeader1_t_*>(record.data())->RetrieveData();
            // LoadRecords is told 128 bytes a record, so the records must lie exactly that far
            // apart: 1200 of them make 153600 bytes, and at 100 ms apiece two minutes.
            record.resize(128);
            bytes += record;
        }
        TScope& scope = *Gui->LiveViews().Scopes().Main();
        scope.LoadRecords(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::uint32_t>(bytes.size()), 100, 128);
        Gui->ScopePage().SetPauseState(true);
    }

    int Language = 3;
};

TEST_F(ScopeScreens, PageWindowAndTraceSettingsInBothLanguages)
{
    for (const int language : { 3, 17 }) {
        Language = language;
        ASSERT_TRUE(Gui->LanguageModule()->LoadLanguage(language));
        Gui->LanguageModule()->TranslateForm(Gui.get());
        Gui->resize(1100, 720);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        LoadRecording();
        Gui->ActivatePage(Gui->tbsOscyloskop);
        TScope& scope = *Gui->LiveViews().Scopes().Main();
        QTest::mouseMove(&scope, QPoint(scope.Width() / 2, scope.Height() / 2));
        Shot(*Gui, QStringLiteral("page"));

        // The button is the administrator's.
        Gui->EnterAdminMode();
        TSpeedButton* own = Gui->ScopePage().Toolbar().spdbtnOscyloskopNoweOkno;
        QTest::mouseClick(own->Button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->FrmOscyloskop));
        Shot(*Gui->FrmOscyloskop, QStringLiteral("window"));
        Shot(*Gui, QStringLiteral("main-without-page"));
        // The second click takes back the first, so the next language's click opens the window
        // again.
        QTest::mouseClick(own->Button(), Qt::LeftButton);

        Gui->ScopePage().Traces().Toggle(4);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->FrmUstawieniaWykresu));
        Shot(*Gui->FrmUstawieniaWykresu, QStringLiteral("trace"));
        // A size hint wider than the button would mean that the caption is cut in this language.
        for (TButton* button : { Gui->FrmUstawieniaWykresu->btnDomyslneWykresu, Gui->FrmUstawieniaWykresu->Button1 })
            EXPECT_LE(button->Button()->sizeHint().width(), button->Width()) << button->Caption().toStdString();
        Gui->FrmUstawieniaWykresu->Close();
    }
}

} // namespace
