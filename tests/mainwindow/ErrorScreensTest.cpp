// Renders the errors page, the list and help windows, the OBD windows, the
// gas-injector window and trouble-code rows for people to look at, in both
// languages: build/screens/errors-*.png.
#include "foundation/TModulJezyka.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TOperatingLog.h"
#include "pages/TFrmHistoriaZmianSterownik.h"
#include "pages/TFrmKontrolkaBleduObd.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmRamkiZamrozone.h"
#include "pages/TFrmRejestrStanuPracy.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "pages/TFrmWartosciOBD.h"
#include "pages/TFrmWtryskiwaczGazowy.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

// Fills the model with invented errors, log entries and history, raises the events that carry them
// to the pages, and saves a picture of each window in turn. The one test runs twice, once per
// language, and each round goes through the same helpers: Fill prepares the data, Shot waits for
// the layout, looks for an expected text through Texts and writes the image. The language is kept
// in a member because Shot puts it into the failure messages and the file names. The model must be
// filled before a picture is taken, since the expected texts are worked out from those values.
class ErrorScreens : public GuiFixture {
protected:
    // Every text the window's shown controls hold: captions, edit and memo
    // texts, button texts and every cell of its grids.
    static QStringList Texts(QWidget& Window)
    {
        QStringList found;
        // findChildren leaves out the widget it is called on, so the window is put in front to
        // have its own caption searched too.
        QList<QWidget*> widgets = Window.findChildren<QWidget*>();
        widgets.prepend(&Window);
        for (QWidget* widget : widgets) {
            if (!widget->isVisible())
                continue;
            // The checks are independent, not alternatives: one widget may match several and give
            // its text twice. That does no harm, as Shot asks only whether some text matches.
            if (auto* control = dynamic_cast<TControl*>(widget))
                found << control->Caption();
            if (auto* grid = dynamic_cast<TAdvStringGrid*>(widget))
                for (int row = 0; row < grid->RowCount(); ++row)
                    for (int col = 0; col < grid->ColCount(); ++col)
                        found << grid->Cells(col, row);
            if (auto* memo = dynamic_cast<TMemo*>(widget))
                found << memo->Text();
            if (auto* rich = dynamic_cast<TRichEdit*>(widget))
                found << rich->Text();
            if (auto* line = qobject_cast<QLineEdit*>(widget))
                found << line->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                found << button->text();
        }
        found.removeAll(QString());
        return found;
    }
    // Saves the window's picture once it shows the text a person should find
    // in it.
    void Shot(QWidget& Window, const QString& Name, const QString& Shows)
    {
        // Windows opened by their own view arrive here already visible; the others are shown
        // first, because grabbing and the visibility test in Texts need a shown window.
        if (!Window.isVisible()) {
            Window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        }
        // A picture taken while the layout is still pending would show controls at old places, so
        // this waits up to 30 seconds for it to settle.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
        const QStringList texts = Texts(Window);
        EXPECT_TRUE(texts.filter(Shows).size() > 0)
            << Name.toStdString() << " in language " << Language << " does not show \"" << Shows.toStdString() << "\"";
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        // The language number keeps the two rounds apart: the errors page gives errors-page-3.png
        // and then errors-page-17.png.
        EXPECT_TRUE(Window.grab().toImage().save(folder + QStringLiteral("/errors-%1-%2.png").arg(Name).arg(Language)));
    }
    void Fill()
    {
        Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
        Model().ControllerErrors = { { 1, 0 }, { 25, 0 }, { 12, 0 } };
        Model().CountedControllerErrors = { { 9, 5 }, { 42, 2 } };
        // Changing the model alone does not redraw anything here; each group of values is followed
        // by the event that makes the views read it.
        Raise(ceErrorListsRead);
        for (const int event : { 3, 7 })
            Gui->OperatingLog().Add(event);
        // These entries go straight into the model to get chosen times in seconds: 80.2 is written
        // as 1:20.2 and 95 as 1:35.0, the two texts the test looks for. Fill does not clear the
        // log first, so a second call appends to it.
        Model().OperatingLog.push_back({ 1, 12.5 });
        Model().OperatingLog.push_back({ 257, 80.2 });
        Model().OperatingLog.push_back({ 1000, 95 });
        Raise(ceOperatingLogLoaded);
        TRekordZmiana first;
        first.Kind = TRekordZmiana::FirstConnection;
        first.Date = TRekordZmiana::DateOf(QDate(2024, 1, 2));
        TRekordZmiana calibration;
        calibration.Kind = 6;
        // Dates count in days, so the fraction is the time of day: 0.4 of 24 hours is 9.6 hours,
        // shown as 09:36.
        calibration.Date = TRekordZmiana::DateOf(QDate(2024, 2, 3)) + 0.4;
        Model().History().HistoryList = { first, calibration };
        Raise(ceHistoryRead);
    }

    int Language = 3;
};

// A failed ASSERT inside Shot leaves Shot alone, not this test, so one window that does not open
// still lets the remaining ones be pictured.
TEST_F(ErrorScreens, EveryWindowInBothLanguages)
{
    // A change's date in the language's own form.
    for (const auto& [language, changeDate] :
        { std::pair{ 3, QStringLiteral("03.02.2024 09:36") }, std::pair{ 17, QStringLiteral("03.02.24 09:36") } }) {
        Language = language;
        PickLanguage(language);
        // Filled after the language pick, so the events write the grids with the new language
        // already in force.
        Fill();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->ActivatePage(Gui->tbsBledy);
        Shot(*Gui, QStringLiteral("page"), QStringLiteral("1:20.2"));
        Gui->ActivatePage(Gui->tbsSterownikInformacje);
        Shot(*Gui, QStringLiteral("controller"), changeDate);

        // Opens a form through the main window before taking its picture, then closes it so that
        // it does not stay open over the next one.
        const auto translated = [&](TForm* Form, const QString& Name, const QString& Shows) {
            Gui->ShowChildWindow(Form, true, poOwnerFormCenter, true);
            Shot(*Form, Name, Shows);
            Form->Close();
        };
        translated(Gui->ChangeHistory().Window(), QStringLiteral("history"), changeDate);
        translated(Gui->OperatingLog().Window(), QStringLiteral("log"), QStringLiteral("1:35.0"));
        // This window gets its caption and text by hand, so both rounds show the same Russian
        // words whatever language was picked.
        Gui->FrmNastawaPomoc->SetCaption(QStringLiteral("Задержка переключения"));
        Gui->FrmNastawaPomoc->memoHelp->SetText(QStringLiteral("Время от выполнения условий до переключения на газ."));
        Shot(*Gui->FrmNastawaPomoc, QStringLiteral("help"), QStringLiteral("до переключения на газ"));
        Gui->FrmNastawaPomoc->Close();
        translated(Gui->FrmProtokolOBD, QStringLiteral("obd-protocol"), QStringLiteral("ECU"));
        translated(Gui->FrmSposobObslugiObd, QStringLiteral("obd-choice"), QStringLiteral("Scanner PELM-OBD"));
        ECUFreezeFrame1_t_ frame;
        // The expected 300:05:09 comes from the third to sixth bytes: 0x01 and 0x2C make 256 + 44
        // = 300, followed by 5 and 9.
        const std::uint8_t head[] = { 1, 7, 0x01, 0x2C, 5, 9, 0x00, 0x64, 100, 150, 100, 180, 0x78, 148, 55 };
        std::copy(std::begin(head), std::end(head), frame.Bytes.begin());
        Model().Vehicle().FreezeFrames = { frame, frame };
        // The event itself opens the freeze-frame window, which is why no call to show it stands
        // here.
        Raise(ceFreezeFrames);
        Shot(*Gui->FreezeFrames().Window(), QStringLiteral("freeze-frames"), QStringLiteral("300:05:09"));
        Gui->FreezeFrames().Window()->Close();
        TFrmWartosciOBD values(nullptr);
        // This form is created here rather than by the main window, so it has to be translated
        // explicitly before it is shown.
        Gui->LanguageModule()->TranslateForm(&values);
        Shot(values, QStringLiteral("obd-values"), QStringLiteral("OBD"));

        TFrmWtryskiwaczGazowy* injectors = Gui->GasInjectors().Window();
        for (const int count : { 4, 6, 8 }) {
            // The count has to be in the model before OpenWindow, which lays the window out for
            // it. The loop leaves 8 behind; Fill sets it back to 4 in the next round.
            Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = static_cast<std::uint8_t>(count);
            Gui->GasInjectors().OpenWindow();
            Shot(*injectors, QStringLiteral("injectors-%1").arg(count), QStringLiteral("1.00 мс"));
        }
        injectors->Close();

        TForm rows(nullptr);
        rows.resize(520, 90);
        for (int n = 0; n < 3; ++n) {
            auto* row = new TFrmKontrolkaBleduObd(&rows);
            row->SetParent(&rows);
            // Rows start 30 pixels apart and are 27 high, so the third spans 60 to 87 and just
            // fits the form's height of 90.
            row->SetBounds(0, n * 30, 520, 27);
            row->edtLp->SetText(QString::number(n + 1));
            row->edtRodzaj->SetText(Gui->LanguageModule()->GetExtraText(47 + n));
            // The codes run from P0130 to P0132, so looking for P0132 proves that the last row,
            // the one in copy mode, is shown.
            row->edtBlad->SetText(QStringLiteral("P01%1").arg(n + 30));
            row->edtNazwaBledu->SetText(QStringLiteral("Cylinder %1 misfire detected").arg(n + 1));
            row->SetCopyMode(n == 2);
        }
        Shot(rows, QStringLiteral("fault-rows"), QStringLiteral("P0132"));
        // Hidden so that the next round shows the main window afresh after its language pick.
        Gui->hide();
    }
}

} // namespace
