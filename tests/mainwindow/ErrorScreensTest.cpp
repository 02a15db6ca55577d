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
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QDir>
#include <QTest>

namespace {

class ErrorScreens : public GuiFixture {
protected:
    void Shot(QWidget& Window, const QString& Name)
    {
        if (!Window.isVisible()) {
            Window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 10000));
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(Window.grab().toImage().save(folder + QStringLiteral("/errors-%1-%2.png").arg(Name).arg(Language)));
    }
    void Fill()
    {
        Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = 4;
        Model().ControllerErrors = { { 1, 0 }, { 25, 0 }, { 12, 0 } };
        Model().CountedControllerErrors = { { 9, 5 }, { 42, 2 } };
        Raise(ceErrorListsRead);
        for (const int event : { 3, 7 })
            Gui->OperatingLog().Add(event);
        Model().OperatingLog.push_back({ 1, 12.5 });
        Model().OperatingLog.push_back({ 257, 80.2 });
        Model().OperatingLog.push_back({ 1000, 95 });
        Raise(ceOperatingLogLoaded);
        TRekordZmiana first;
        first.Kind = TRekordZmiana::FirstConnection;
        first.Date = TRekordZmiana::DateOf(QDate(2024, 1, 2));
        TRekordZmiana calibration;
        calibration.Kind = 6;
        calibration.Date = TRekordZmiana::DateOf(QDate(2024, 2, 3)) + 0.4;
        Model().History().HistoryList = { first, calibration };
        Raise(ceHistoryRead);
    }

    int Language = 3;
};

TEST_F(ErrorScreens, EveryWindowInBothLanguages)
{
    for (const int language : { 3, 17 }) {
        Language = language;
        ASSERT_TRUE(Gui->LanguageModule()->LoadLanguage(language));
        Fill();
        Gui->resize(1024, 700);
        Gui->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        Gui->ActivatePage(Gui->tbsBledy);
        Shot(*Gui, QStringLiteral("page"));
        Gui->ActivatePage(Gui->tbsSterownikInformacje);
        Shot(*Gui, QStringLiteral("controller"));

        const auto translated = [&](TForm* Form, const QString& Name) {
            Gui->ShowChildWindow(Form, true, poOwnerFormCenter, true);
            Shot(*Form, Name);
            Form->Close();
        };
        translated(Gui->ChangeHistory().Window(), QStringLiteral("history"));
        translated(Gui->OperatingLog().Window(), QStringLiteral("log"));
        Gui->FrmNastawaPomoc->SetCaption(QStringLiteral("Задержка переключения"));
        Gui->FrmNastawaPomoc->memoHelp->SetText(QStringLiteral("Время от выполнения условий до переключения на газ."));
        Shot(*Gui->FrmNastawaPomoc, QStringLiteral("help"));
        Gui->FrmNastawaPomoc->Close();
        translated(Gui->FrmProtokolOBD, QStringLiteral("obd-protocol"));
        translated(Gui->FrmSposobObslugiObd, QStringLiteral("obd-choice"));
        ECUFreezeFrame1_t_ frame;
        const std::uint8_t head[] = { 1, 7, 0x01, 0x2C, 5, 9, 0x00, 0x64, 100, 150, 100, 180, 0x78, 148, 55 };
        std::copy(std::begin(head), std::end(head), frame.Bytes.begin());
        Model().Vehicle().FreezeFrames = { frame, frame };
        Raise(ceFreezeFrames);
        Shot(*Gui->FreezeFrames().Window(), QStringLiteral("freeze-frames"));
        Gui->FreezeFrames().Window()->Close();
        TFrmWartosciOBD values(nullptr);
        Gui->LanguageModule()->TranslateForm(&values);
        Shot(values, QStringLiteral("obd-values"));

        TFrmWtryskiwaczGazowy* injectors = Gui->GasInjectors().Window();
        for (const int count : { 4, 6, 8 }) {
            Model().ActiveBlock[TIdentyfikacjaSterownika::InjectorOutputs] = static_cast<std::uint8_t>(count);
            Gui->GasInjectors().OpenWindow();
            Shot(*injectors, QStringLiteral("injectors-%1").arg(count));
        }
        injectors->Close();

        TForm rows(nullptr);
        rows.resize(520, 90);
        for (int n = 0; n < 3; ++n) {
            auto* row = new TFrmKontrolkaBleduObd(&rows);
            row->SetParent(&rows);
            row->SetBounds(0, n * 30, 520, 27);
            row->edtLp->SetText(QString::number(n + 1));
            row->edtRodzaj->SetText(Gui->LanguageModule()->GetExtraText(47 + n));
            row->edtBlad->SetText(QStringLiteral("P01%1").arg(n + 30));
            row->edtNazwaBledu->SetText(QStringLiteral("Cylinder %1 misfire detected").arg(n + 1));
            row->SetCopyMode(n == 2);
        }
        Shot(rows, QStringLiteral("fault-rows"));
        Gui->hide();
    }
}

} // namespace
