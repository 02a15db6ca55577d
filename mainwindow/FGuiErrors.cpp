// The main window's errors page, operating-state log, change history,
// freeze frames, gas injectors and OBD windows: built here and reached
// through their own classes.
#include "controls/TKontrolkaNastaw.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TChangeHistoryView.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TFreezeFrameView.h"
#include "mainwindow/TGasInjectorView.h"
#include "mainwindow/TObdHandling.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TOperatingLog.h"
#include "mainwindow/TServiceWindow.h"
#include "pages/TEventTexts.h"
#include "pages/TFrmNastawaPomoc.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TWindowUpdateLock.h"

// Builds the views in the order their constructor arguments demand. The event texts come first,
// since the operating log and the freeze frames both take them by reference, and the errors page
// comes next, since its grid and buttons go to those two. The controls passed in, such as the page
// sheets and the OBD timer, must already exist, so the form is built before this runs. The other
// methods here use the resulting pointers unchecked and can work only afterwards.
void TFrmGui::BuildErrorsAndInjectors()
{
    FEventTexts = std::make_unique<TEventTexts>(*FLanguageModule);
    FErrorsPage = std::make_unique<TErrorsPage>(*this, tbsBledy);
    // The log gets its time texts through a callback that captures this window, so the window has
    // to outlive the log.
    FOperatingLog = std::make_unique<TOperatingLog>(*this, *FErrorsPage->advsgridRejestrStanuPracy, *FEventTexts,
        [this](double Seconds) { return MessageScopeTimeText(Seconds); });
    FErrorsPage->btnKasujRejestrPracy->OnClick = TNotifyEvent(FOperatingLog.get(), &TOperatingLog::ClearClick);
    FErrorsPage->btRejestrStanuPracyNoweOkno->OnClick
        = TNotifyEvent(FOperatingLog.get(), &TOperatingLog::NewWindowClick);
    FChangeHistory = std::make_unique<TChangeHistoryView>(*this, tbsSterownikInformacje);
    FFreezeFrames = std::make_unique<TFreezeFrameView>(*this, *FErrorsPage->btnRamkiZamrozone, *FEventTexts);
    FGasInjectors = std::make_unique<TGasInjectorView>(*this);
    FrmProtokolOBD = new TFrmProtokolOBD(this);
    FrmSposobObslugiObd = new TFrmSposobObslugiObd(this);
    FObdPage = std::make_unique<TObdPage>(*this, *FController, tbsObdUstawienia);
    // Takes the window made two lines above by reference, so the two cannot change places.
    FObdHandling = std::make_unique<TObdHandling>(*this, *FController, *FrmSposobObslugiObd, *tmrObslugaOBD);
    FrmNastawaPomoc = new TFrmNastawaPomoc(this);
    FServiceWindow = std::make_unique<TServiceWindow>(*this, *FController);

    menuHistoriaZmianSterownikaNoweOkno = new TMenuItem(this);
    menuHistoriaZmianSterownikaNoweOkno->SetName(QStringLiteral("menuHistoriaZmianSterownikaNoweOkno"));
    menuHistoriaZmianSterownikaNoweOkno->SetCaption(QStringLiteral("История изменений контроллера"));
    menuHistoriaZmianSterownikaNoweOkno->SetTag(27);
    menuHistoriaZmianSterownikaNoweOkno->OnClick
        = TNotifyEvent(this, &TFrmGui::menuHistoriaZmianSterownikaNoweOknoClick);
    menuWidok->Add(menuHistoriaZmianSterownikaNoweOkno);
}

QString TFrmGui::GetErrorText(int Code) const
{
    return FEventTexts->EventText(Code);
}

void TFrmGui::menuHistoriaZmianSterownikaNoweOknoClick(TObject* Sender)
{
    // During a firmware session or while connecting, the click is dropped without a message.
    if (!FFirmwareMode && !FConnectingMode)
        FChangeHistory->NewWindowClick(Sender);
}

void TFrmGui::ShowSettingHelpWindow(TObject* Sender)
{
    // A sender that is not a setting editor, or a null one, fails the cast, and the help window
    // stays as it was.
    auto* editor = dynamic_cast<Vcl::Morvctrls::TKontrolkaNastaw*>(Sender);
    if (!editor)
        return;
    // The lock object lives to the end of the method, so the new caption, the new text and the
    // showing all fall under it.
    TWindowUpdateLock lock(FrmNastawaPomoc);
    FrmNastawaPomoc->SetCaption(editor->Caption());
    FrmNastawaPomoc->memoHelp->SetText(editor->Hint());
    ShowChildWindow(FrmNastawaPomoc, true, poOwnerFormCenter, false);
}
