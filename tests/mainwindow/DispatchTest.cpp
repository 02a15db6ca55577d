// What each controller event changes in the main window.
#include "controller/TLinkClosedInfo.h"
#include "controller/TRekordZmiana.h"
#include "controls/TSpinner.h"
#include "foundation/LanguageKeys.h"
#include "pages/TFrmTypWtrysku.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TProgressBar.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QStringList>

#include <set>

namespace {

using Dispatch = GuiFixture;

// Every text, colour, Tag, visibility and enabled state of the window and
// its menus, and what the window keeps besides.
QStringList Snapshot(TFrmGui& Gui)
{
    // The counters come first and then one line per component, so two snapshots are equal only if
    // the components also come in the same order.
    QStringList lines{ Gui.Caption(), QString::number(Gui.MessageHistory().size()),
        QString::number(Gui.PendingStartPages()), QString::number(Gui.ErrorCount()) };
    for (int i = 0; i < Gui.ComponentCount(); ++i) {
        TComponent* component = Gui.Components(i);
        QString line = component->Name() + QLatin1Char(' ') + QString::number(component->Tag());
        // The casts are separate ifs, not a chain: a component adds a part for each type it
        // matches. isVisibleTo asks whether the control would show if the main window did, so the
        // snapshot does not depend on the window being on screen.
        if (auto* control = dynamic_cast<TControl*>(component))
            line += QStringLiteral(" %1 %2 %3 %4 %5")
                        .arg(control->Caption())
                        .arg(control->Color())
                        .arg(control->Font()->Color())
                        .arg(control->isVisibleTo(&Gui))
                        .arg(control->Enabled());
        if (auto* item = dynamic_cast<TMenuItem*>(component))
            line += QStringLiteral(" %1 %2 %3 %4")
                        .arg(item->Caption())
                        .arg(item->Visible())
                        .arg(item->Enabled())
                        .arg(item->Checked());
        if (auto* bar = dynamic_cast<TProgressBar*>(component))
            line += QStringLiteral(" %1 %2").arg(bar->Position()).arg(bar->Style());
        if (auto* sheet = dynamic_cast<TTabSheet*>(component))
            line += QStringLiteral(" %1").arg(sheet->TabVisible());
        if (auto* pages = dynamic_cast<TPageControl*>(component))
            line += QStringLiteral(" %1").arg(pages->ActivePageIndex());
        lines << line;
    }
    return lines;
}

// 44 and 64 are ignored as well: the model raises neither.
TEST_F(Dispatch, IgnoredCodesChangeNothing)
{
    // Codes with a visible effect or a handler of their own. An event that starts to change the
    // window has to be added here, or the loop below fails on it.
    const std::set<int> handled{ 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 28,
        29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 47, 48, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
        63, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77 };
    ScriptedDialogs dialogs;
    // Set before the snapshot, so the work state shown is part of what must stay as it is.
    Gui->ShowWorkState(3, false);
    const QStringList before = Snapshot(*Gui);
    // Starts below zero and ends past 77, the highest handled code, so values outside the list are
    // tried at both ends.
    for (int code = -1; code <= 80; ++code) {
        if (handled.count(code))
            continue;
        Raise(static_cast<TControllerEvent>(code));
        // The first snapshot is kept for the whole loop, so a change made by one code is reported
        // for the later ones too; the first failure names the culprit.
        EXPECT_EQ(Snapshot(*Gui), before) << "code " << code;
    }
    // A live frame or a closed link without its data changes nothing either.
    Raise(ceLiveData);
    Raise(ceLinkClosed);
    EXPECT_EQ(Snapshot(*Gui), before);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(Dispatch, WarningsCarryTheirTexts)
{
    struct Case {
        TControllerEvent code;
        QString text;
    };
    const Case cases[] = {
        { ceArchiveUnreadable,
            "Ошибка при открытии файла. Файл может быть повреждён. Свяжитесь пожалуйста с отделом технической "
            "поддержки." },
        { ceArchiveInvalid, "Выбранный файл неверный" },
        { ceSwitchTestNeedsFirmware, "Выбранная функция требует обновления прошивки до версии минимум 54" },
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so exactly one message is expected each time. The count is
        // asserted because the checks after it index the first message.
        ScriptedDialogs dialogs;
        Raise(c.code);
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.code;
        EXPECT_EQ(dialogs.Messages()[0].text, c.text);
        EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("PELM VUSK"));
        EXPECT_EQ(dialogs.Messages()[0].flags, unsigned(MB_OK | MB_ICONWARNING));
    }
}

TEST_F(Dispatch, AnUploadReportsSuccessOnlyWhenItFinished)
{
    const QString failed = QStringLiteral("Ошибка при загрузке");
    // Moved off zero so that the reset by the broken-off upload can be seen.
    Gui->pbarAktualizacja->SetPosition(70);
    Raise(ceFirmwareUploadEnded, usBrokenOff);
    EXPECT_EQ(Gui->pbarAktualizacja->Position(), 0);
    EXPECT_EQ(Gui->memoInfoBoot->Text(), failed);
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(), failed);

    // Nothing is cleared in between: the success text has to replace the failure text in both
    // places.
    Raise(ceFirmwareUploadEnded, usFinished);
    const QString done = QStringLiteral("Процесс замены программного обеспечения закончился успешно");
    EXPECT_EQ(Gui->memoInfoBoot->Text(), done);
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(), done);

    // The OBD upload is its own event and is looked for in its own memo.
    Raise(ceObdFirmwareUploadEnded, usBrokenOff);
    EXPECT_EQ(Gui->memModulOBDInfo->Text(), failed);
    Raise(ceObdFirmwareUploadEnded, usFinished);
    EXPECT_EQ(Gui->memModulOBDInfo->Text(), done);
}

TEST_F(Dispatch, TheConnectMenuFollowsOpeningClosingAndFileMode)
{
    Raise(cePortOpening);
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    // The event carries the address of this local as an integer, so the object has to live until
    // Raise returns. The reason decides the caption: a close for reopening keeps the offer to
    // disconnect, an error brings back the offer to connect.
    TLinkClosedInfo reopen{ 0, ccReasonReOpen };
    Raise(ceLinkClosed, reinterpret_cast<std::intptr_t>(&reopen));
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    TLinkClosedInfo error{ 5, ccReasonError };
    Raise(ceLinkClosed, reinterpret_cast<std::intptr_t>(&error));
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Соединить"));

    Raise(cePortOpening);
    // Setting the mode is followed by ceActiveBlockSet before the caption is checked. The port
    // stays open meanwhile, which is why leaving file mode brings the disconnect caption back.
    Model().SetArchiveMode(true);
    Raise(ceActiveBlockSet);
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Соединить"));
    Model().SetArchiveMode(false);
    Raise(ceActiveBlockSet);
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    EXPECT_TRUE(Gui->menuTestBeepera->Enabled());

    Raise(ceMasterOrSlave);
    EXPECT_TRUE(Gui->menuMasterSlave->Visible());
    Raise(ceSingleController);
    EXPECT_FALSE(Gui->menuMasterSlave->Visible());
}

TEST_F(Dispatch, FileModeDisablesWhatChangesTheControllerUntilTheLinkConnects)
{
    Model().SetArchiveMode(true);
    // Set before the event, because the caption is expected to quote this name in brackets.
    Model().Archives().LastArchiveName = QStringLiteral("/tmp/car.set");
    Raise(ceArchiveLoaded);
    EXPECT_FALSE(Gui->edtImieNazwisko->Enabled());
    EXPECT_FALSE(Gui->edtInfoKMH->Enabled());
    EXPECT_EQ(Gui->Caption(), Gui->ProductCaption(0) + QStringLiteral(" [/tmp/car.set]"));

    Model().SetArchiveMode(false);
    // No Raise here: the model reports the link result itself, and that must enable the fields and
    // drop the file name from the caption.
    Model().SetLinkResult(3, true);
    EXPECT_TRUE(Gui->edtImieNazwisko->Enabled());
    EXPECT_TRUE(Gui->edtInfoKMH->Enabled());
    EXPECT_EQ(Gui->Caption(), Gui->ProductCaption(0));
}

TEST_F(Dispatch, LiveFramesAskForCalibrationDataWhileTheInjectionTypeWindowShows)
{
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsBledy));
    std::array<std::uint8_t, 128> record{};
    const auto frame = reinterpret_cast<std::intptr_t>(record.data());
    // The request bit is read after a frame, since it is the handling of the frame that sets or
    // clears it. Opening or closing the window therefore counts from the next frame on.
    const auto asked = [&] {
        Raise(ceLiveData, frame);
        return (Model().LiveRequestByte() & 0x20) != 0;
    };
    EXPECT_FALSE(asked());
    Gui->FrmTypWtrysku->Show();
    EXPECT_TRUE(asked()) << "the injection type is being set";
    Gui->FrmTypWtrysku->Close();
    EXPECT_FALSE(asked());
    // The calibration page asks for the data by itself, with the injection type window closed.
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsKalibracja));
    EXPECT_TRUE(asked());
}

TEST_F(Dispatch, WaitReasonsShowOneByTagAndSeveralJoined)
{
    Model().CurrentEvents = { 1 };
    std::array<std::uint8_t, 128> record{};
    const auto frame = reinterpret_cast<std::intptr_t>(record.data());
    Raise(ceLiveData, frame);
    // A single reason keeps its language key in the Tag. Several joined reasons match no single
    // key, so the Tag is expected to be 0 below.
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Tag(), LanguageKeys::PackTag(15, 1, 1));
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(), QStringLiteral("Ожидание зажигания"));

    // The texts follow the order of the codes in the list, with a slash between them.
    Model().CurrentEvents = { 1, 3, -254 };
    Raise(ceLiveData, frame);
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Tag(), 0);
    EXPECT_EQ(Gui->edtpnlDolnyInfo->Text(),
        QStringLiteral("Ожидание зажигания / Ожидание оборотов двигателя / Переключение на бензин: кнопкой"));
    const std::size_t shown = Gui->MessageHistory().size();
    Raise(ceLiveData, frame);
    EXPECT_EQ(Gui->MessageHistory().size(), shown) << "the same line is shown once";

    Model().CurrentEvents.clear();
    // Runs 49 times, for 1 to 49; the single Raise after the first check is the fiftieth frame
    // without events.
    for (int frameCount = 1; frameCount < 50; ++frameCount)
        Raise(ceLiveData, frame);
    EXPECT_FALSE(Gui->edtpnlDolnyInfo->Text().isEmpty()) << "49 quiet frames";
    Raise(ceLiveData, frame);
    EXPECT_TRUE(Gui->edtpnlDolnyInfo->Text().isEmpty()) << "the fiftieth clears the line";
}

TEST_F(Dispatch, LiveFramesAreIgnoredInTheSpecialModes)
{
    std::array<std::uint8_t, 128> record{};
    // Would give the gas caption on the first frame; an empty caption therefore shows that the
    // frame was dropped.
    Model().FuelState = 3;
    Gui->SetFirmwareMode(true);
    Raise(ceLiveData, reinterpret_cast<std::intptr_t>(record.data()));
    EXPECT_TRUE(Gui->pnlTrybPracy->Caption().isEmpty());
    Gui->SetConnectingMode(true);
    Raise(ceLiveData, reinterpret_cast<std::intptr_t>(record.data()));
    EXPECT_TRUE(Gui->pnlTrybPracy->Caption().isEmpty());
    // Firmware mode is not switched off by name anywhere in this test, yet the next frame must get
    // through: going through connecting mode has to end it.
    Gui->SetConnectingMode(false);
    Raise(ceLiveData, reinterpret_cast<std::intptr_t>(record.data()));
    EXPECT_EQ(Gui->pnlTrybPracy->Caption(), QStringLiteral("Газ"));
}

TEST_F(Dispatch, TheHistoryDecidesWhetherTheWizardOpensAfterConnecting)
{
    // Pending pages are a bit mask with one bit per page index, so the wizard's bit is taken from
    // its place in the page control.
    const int wizardBit = 1 << Gui->PageControlMain->IndexOfPage(Gui->tbsWizard);
    const auto record = [](int Kind, QDate Day) {
        TRekordZmiana change;
        change.Kind = static_cast<std::int8_t>(Kind);
        change.Date = TRekordZmiana::DateOf(Day);
        return change;
    };
    struct Case {
        const char* what;
        std::list<TRekordZmiana> history;
        bool wizard;
    };
    // Days are counted from the fixture's clock, so the recent and old cases do not depend on the
    // day the test runs.
    const QDate today = Now.date();
    // The newest record is at the back and the walk goes from there. With a kind 6 from 2023
    // followed by a kind 4, a change made today stops the walk before the calibration and the
    // wizard opens; one three days old is passed over, the calibration is found and it does not.
    const Case cases[] = {
        { "empty history", {}, true },
        { "last record before 2022-03-24", { record(6, QDate(2022, 3, 23)) }, true },
        { "a calibration", { record(1, QDate(2023, 1, 1)), record(6, today.addDays(-10)) }, false },
        { "default settings after the calibration", { record(6, QDate(2023, 1, 1)), record(3, today.addDays(-5)) },
            true },
        { "a recent firmware change ends the walk", { record(6, QDate(2023, 1, 1)), record(4, today) }, true },
        { "an old firmware change lets it go on", { record(6, QDate(2023, 1, 1)), record(4, today.addDays(-3)) },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or a wizard bit from an earlier one would still be there.
        Gui->SetPendingStartPages(0);
        Model().History().HistoryList = c.history;
        Raise(ceHistoryRead);
        EXPECT_EQ((Gui->PendingStartPages() & wizardBit) != 0, c.wizard);
    }
}

TEST_F(Dispatch, ConnectedOpensThePageAskedFor)
{
    struct Case {
        const char* what;
        int suspended;
        std::uint32_t pending;
        // A pointer to member, so the table names the page and the window is applied to it only at
        // the check.
        TTabSheet* TFrmGui::*page;
    };
    const int obd = Gui->PageControlMain->IndexOfPage(Gui->tbsOBD);
    const int firmware = Gui->PageControlMain->IndexOfPage(Gui->tbsFirmware);
    const int wizard = Gui->PageControlMain->IndexOfPage(Gui->tbsWizard);
    // The rows give the order of precedence: the suspended page wins over a pending bit, firmware
    // wins over the wizard, and with nothing asked the advanced page opens.
    const Case cases[] = {
        { "nothing asked", -1, 0, &TFrmGui::tbsTrybZaawansowany },
        { "the page before sleep", Gui->PageControlMain->IndexOfPage(Gui->tbsMapa), 1u << obd, &TFrmGui::tbsMapa },
        { "firmware before wizard", -1, 1u << firmware | 1u << wizard, &TFrmGui::tbsFirmware },
        { "wizard", -1, 1u << wizard, &TFrmGui::tbsWizard },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A page that no case expects, so staying put cannot pass for a jump.
        Gui->PageControlMain->SetActivePage(Gui->tbsBledy);
        Gui->SetSuspendedPageIndex(c.suspended);
        Gui->SetPendingStartPages(c.pending);
        Model().SetLinkResult(3, true);
        EXPECT_EQ(Gui->PageControlMain->ActivePage(), (*Gui).*c.page);
        // Requests that lost are dropped as well: in the second case the OBD bit is gone although
        // its page was not opened.
        EXPECT_EQ(Gui->PendingStartPages(), 0u);
        EXPECT_EQ(Gui->SuspendedPageIndex(), -1);
        // Back to 1, so the next round connects anew.
        Model().SetLinkResult(1, true);
    }
}

TEST_F(Dispatch, AFallenLineResetsTheEnginePanels)
{
    std::array<std::uint8_t, 128> record{};
    Model().FuelState = 3;
    Raise(ceLiveData, reinterpret_cast<std::intptr_t>(record.data()));
    ASSERT_EQ(Gui->pnlTrybPracy->Caption(), QStringLiteral("Газ"));
    // Switched on by hand so that the fallen line has a mode to leave.
    Gui->SetConnectingMode(true);
    Model().SetLinkResult(1, true);
    EXPECT_FALSE(Gui->ConnectingMode());
    EXPECT_EQ(Gui->pnlTrybPracy->Tag(), 0);
    EXPECT_EQ(Gui->pnlStanStacyjki->Tag(), 0);
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Соединить"));
    // The same frame as before must be shown again, which needs the Tags reset above; with the old
    // ones kept it could pass for a repeat.
    Raise(ceLiveData, reinterpret_cast<std::intptr_t>(record.data()));
    EXPECT_EQ(Gui->pnlStanStacyjki->Caption(), QStringLiteral("Нет зажигания")) << "the next report is news";
}

TEST_F(Dispatch, ABootLoaderLeavesConnectingForFirmwareMode)
{
    // The stage is set before the link result, which then has to put the window into connecting
    // mode; the assertion makes sure there is a mode to leave.
    Model().SetConnectStage(1);
    Model().SetLinkResult(2, true);
    ASSERT_TRUE(Gui->ConnectingMode());
    Model().SetLinkResult(4, true);
    EXPECT_TRUE(Gui->FirmwareMode());
    EXPECT_FALSE(Gui->ConnectingMode());
    EXPECT_FALSE(Gui->ProgressBar1->isVisibleTo(Gui.get()));
    EXPECT_TRUE(Gui->menuObd->Enabled());
    EXPECT_FALSE(Gui->menuSterownik->Enabled()) << "no controller commands to a boot loader";
    // The sheet is moved out of the page control and straight onto the panel.
    EXPECT_EQ(Gui->tbsFirmware->Parent(), Gui->pnlGlowny) << "the firmware page alone";
}

TEST_F(Dispatch, ErrorsAndWarningsAreCountedOverBothLists)
{
    // Three entries over two lists must come out as two errors and one warning; counting the first
    // list alone could give no more than two in all.
    Model().ControllerErrors.resize(2);
    Model().ControllerErrors[0].Code = 1;
    Model().ControllerErrors[1].Code = 5;
    Model().CountedControllerErrors.resize(1);
    Model().CountedControllerErrors[0].Code = 2;
    Raise(ceErrorListsRead);
    EXPECT_EQ(Gui->ErrorCount(), 2);
    EXPECT_EQ(Gui->WarningCount(), 1);
}

} // namespace
