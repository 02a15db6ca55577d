/*
 * Carries a user's change in a setting editor from the check of the value to the write and the
 * follow-up in other controls. SpinScroll corrects or refuses the value and turns a single bit
 * into the whole setting; WriteSettingValue then stores and sends it, SpinSet runs the reactions
 * tied to the address, and the main window refreshes the dependent editors. A message to the user
 * comes last, when all this is done. A direct call of WriteSettingValue gets neither the checks
 * nor the reactions.
 */
#include "mainwindow/TSettingEditInput.h"

#include "controller/TSterownik.h"
#include "controls/TKontrolkaNastaw.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TObdPage.h"
#include "mainwindow/TObdProtocolEdits.h"
#include "mainwindow/TSettingEditors.h"
#include "pages/TFrmTypSilnika.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TDialogs.h"

#include <QApplication>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

constexpr int EngineType = 0, InjectorType = 9, GasLevelSensor = 15, SwitchRpm = 36, MinimumRpm = 44, Algorithm = 63,
              SwitchOptions = 113, QuickStart = 177, QuickStartTemperature = 178, EcuByHand = 199, MafSource = 20;
constexpr int EngineWindowClosed = 49, RpmRaised = 44, RpmLowered = 45, QuickSwitchOff = 68, AlgorithmQuestion = 14;

} // namespace

TSettingEditInput::TSettingEditInput(TFrmGui& Window, TSterownik& Model, TSettingEditors& Editors)
    : FWindow(Window)
    , FModel(Model)
    , FEditors(Editors)
    , FNotice(Window)
{
}

void TSettingEditInput::WriteSettingValue(int Address, int Value, const TWriteName& Name)
{
    // This setting is wider than a byte and goes out in two parts: 0x0203 is passed as 0x03 and
    // 0x02. The other branch changes the stored byte itself before it sends.
    if (Address == InjectorType) {
        if (static_cast<std::uint32_t>(Value) == FModel.GetSettingValue(InjectorType))
            return;
        FModel.WriteSetting9(static_cast<std::uint8_t>(Value & 0xFF), static_cast<std::uint8_t>((Value >> 8) & 0xFF),
            Name);
    } else {
        // A null pointer ends the write with nothing sent. The comparison is made on the low byte
        // of Value, the part that would be stored.
        std::uint8_t* stored = FModel.SettingPtr(Address);
        if (!stored || *stored == static_cast<std::uint8_t>(Value))
            return;
        *stored = static_cast<std::uint8_t>(Value);
        if (Address == GasLevelSensor)
            FModel.SelectGasLevelSensor(Value, Name);
        else if (Address == Algorithm)
            FModel.SendAlgorithm(static_cast<std::uint8_t>(Value), Name);
        else
            FModel.WriteSettingRouted(Address, static_cast<std::uint8_t>(Value), Name);
    }
    // Both early returns skip this, so availability is worked out again only after a changed
    // value.
    FModel.UpdateSettingsAvailability();
}

void TSettingEditInput::SpinScroll(TObject* Sender, TScrollCode Code, int& Value)
{
    // Value works both ways: what the checks below put into it goes back to the caller as the
    // corrected or refused value.
    auto* editor = dynamic_cast<TKontrolkaNastaw*>(Sender);
    if (!editor || Code != scEndScroll || Value == editor->Value())
        return;
    const int address = editor->FSettingIndex;
    const int bit = editor->FBitIndex;
    const auto current = static_cast<int>(FModel.GetSettingValue(address));
    // For a bit editor, the old value is 0 or 1, on the same scale as Value.
    const int old = bit < 0 ? current : (current >> bit) & 1;
    int message = 0;
    switch (address) {
    case EngineType:
        if (!FWindow.FrmTypSilnika->isVisible())
            message = EngineWindowClosed;
        break;
    case SwitchRpm:
        // The switch RPM may not fall below the minimum RPM. With a minimum of 20, a new value of
        // 15 becomes 20, and that is written and reported. The next case keeps the same rule from
        // the other side.
        if (Value < static_cast<int>(FModel.GetSettingValue(MinimumRpm))) {
            Value = static_cast<int>(FModel.GetSettingValue(MinimumRpm));
            message = RpmRaised;
        }
        break;
    case MinimumRpm:
        if (Value > static_cast<int>(FModel.GetSettingValue(SwitchRpm))) {
            Value = static_cast<int>(FModel.GetSettingValue(SwitchRpm));
            message = RpmLowered;
        }
        break;
    case Algorithm:
        // A refusal restores the old value and leaves before anything is written or refreshed.
        if (!ConfirmAlgorithmChange()) {
            Value = old;
            return;
        }
        break;
    case SwitchOptions:
        if (bit == 1 && Value != 0)
            message = QuickSwitchOff;
        break;
    default:
        break;
    }
    // A bit editor changes its own bit and keeps the rest of the byte: from 5, setting bit 1 gives
    // 7 and clearing bit 0 gives 4.
    const int raw = bit < 0 ? Value : (Value ? current | (1 << bit) : current & ~(1 << bit));
    WriteSettingValue(address, raw, TWriteName(FEditors.Names(address)));
    SpinSet(editor, raw, old);
    FWindow.RefreshDependentSettings(address, editor, true);
    if (message)
        Warn(editor, message);
}

void TSettingEditInput::SpinSet(TKontrolkaNastaw* Editor, int Value, int Old)
{
    switch (Editor->FSettingIndex) {
    case MafSource:
        if (Value != Old)
            FWindow.ObdPage().ProtocolEdits().SyncMafUserPid();
        break;
    case EngineType:
        FWindow.FrmTypSilnika->ShowEngineGroups(Value);
        FWindow.ApplyControlModeLimits(Value);
        break;
    // These addresses, with 199 and 96 to 111 below, are the ones that CorrectionsNeutral and
    // UpdateWarningMarks of TSettingEditors read. A setting added to those conditions needs a case
    // here too.
    case 1:
    case 29:
    case 179:
    case QuickStart:
    case QuickStartTemperature:
        FWindow.UpdateSettingWarnings();
        break;
    case EcuByHand:
        FWindow.UpdateSettingWarnings();
        FWindow.ObdPage().EcuChoiceChanged();
        break;
    default:
        if (Editor->FSettingIndex >= 96 && Editor->FSettingIndex <= 111)
            FWindow.UpdateSettingWarnings();
        break;
    }
}

bool TSettingEditInput::ConfirmAlgorithmChange()
{
    const QString text = FWindow.LanguageModule()->GetMessageText(AlgorithmQuestion);
    // Any answer but Yes or No refuses the change, and so does a save that fails after Yes;
    // SpinScroll then puts the old value back.
    switch (Dialogs().MessageBox(&FWindow, text, QStringLiteral("PELM VUSK"), MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        return FModel.Archives().SaveSettingsArchive();
    case IDNO:
        return true;
    default:
        return false;
    }
}

void TSettingEditInput::Warn(QWidget* Over, int Message) const
{
    // The box belongs to the window that holds the editor, which need not be the main window.
    Dialogs().MessageBox(Over->window(), FWindow.LanguageModule()->GetMessageText(static_cast<std::uint32_t>(Message)),
        QStringLiteral("PELM VUSK"), MB_OK | MB_ICONWARNING);
}
