/*
 * Moves the user PIDs and the ECU address between the protocol window's edits and the model. A
 * write scans the edit for hexadecimal digits, passes the number to the model's OBD side and puts
 * the text back in its standard form, so the user sees what was understood. ShowStored goes the
 * other way and overwrites the edits. SyncMafUserPid fills in the fourth edit itself and then
 * takes the same path as the button.
 */
#include "mainwindow/TObdProtocolEdits.h"

#include "controller/TSterownik.h"
#include "pages/TFrmProtokolOBD.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TSpeedButton.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int UserPidsSetting = 208, MafSourceSetting = 20, EcuByHandSetting = 199;
constexpr std::uint8_t EngineLoadPid = 4;
// The MAF sources that read the engine load over OBD.
constexpr std::uint32_t FirstObdSource = 4, LastObdSource = 5;

} // namespace

TObdProtocolEdits::TObdProtocolEdits(TSterownik& Model, TFrmProtokolOBD& Window) : FModel(Model), FWindow(Window)
{
    FWindow.btnZapisz->OnClick = TNotifyEvent(this, &TObdProtocolEdits::ApplyUserPids);
    FWindow.spdbtnZapiszAdresECU->OnClick = TNotifyEvent(this, &TObdProtocolEdits::ApplyEcuAddress);
}

std::optional<std::uint32_t> TObdProtocolEdits::ScanHex(const QString& Text, int MaxDigits)
{
    // Scanning stops at the first other character, so "7E0h" reads as 0x7E0, and with a limit of
    // two "0C1" reads as 0x0C.
    const QString text = Text.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && (MaxDigits == 0 || digits < MaxDigits)
        && QStringLiteral("0123456789abcdefABCDEF").contains(text[digits]))
        ++digits;
    // More than eight digits do not fit the address.
    if (digits == 0 || digits > 8)
        return std::nullopt;
    return text.left(digits).toUInt(nullptr, 16);
}

void TObdProtocolEdits::ApplyUserPids(TObject*)
{
    const std::uint8_t* stored = FModel.SettingPtr(UserPidsSetting);
    if (stored == nullptr)
        return;
    // The four PIDs are written as one value, so the stored bytes are the starting point and an
    // edit that does not read keeps its own.
    std::uint8_t pids[4];
    std::copy_n(stored, 4, pids);
    QStringList changed;
    for (int i = 0; i < 4; ++i) {
        if (const auto value = ScanHex(FWindow.edtUserPid[i]->Text(), 2)) {
            if (pids[i] != *value)
                changed.append(FWindow.lblUserPid[i]->Caption());
            pids[i] = static_cast<std::uint8_t>(*value);
        }
        ShowPid(i, pids[i]);
    }
    // Nothing is sent when no PID differs. The first edit is the lowest byte: 0C, 05, 00, 04
    // become 0x0400050C.
    if (!changed.isEmpty())
        FModel.Obd().SetUserPid(qFromLittleEndian<std::uint32_t>(pids), TWriteName(changed));
}

void TObdProtocolEdits::ShowPid(int Index, std::uint8_t Pid)
{
    FWindow.edtUserPid[Index]->SetText(QStringLiteral("%1").arg(Pid, 2, 16, QLatin1Char('0')).toUpper());
}

void TObdProtocolEdits::ShowStored()
{
    // Without a stored block the PID edits keep their text; the address is refreshed either way.
    if (const std::uint8_t* pids = FModel.SettingPtr(UserPidsSetting))
        for (int i = 0; i < 4; ++i)
            ShowPid(i, pids[i]);
    FWindow.edtAdresECU->SetText(FModel.Obd().EcuAddressText());
}

void TObdProtocolEdits::SyncMafUserPid()
{
    const int mode = FModel.Obd().Mode;
    const std::uint8_t* pids = FModel.SettingPtr(UserPidsSetting);
    if ((mode != 1 && mode != 2) || pids == nullptr)
        return;
    const std::uint32_t source = FModel.GetSettingValue(MafSourceSetting);
    const bool obdSource = source >= FirstObdSource && source <= LastObdSource;
    // Judged by the stored bytes. Sources 4 and 5 put 04 in the fourth place only if none of the
    // four has it; other sources clear it only from the fourth, so a 04 in the first three stays.
    // If neither applies, nothing is written.
    if (obdSource && std::find(pids, pids + 4, EngineLoadPid) == pids + 4)
        FWindow.edtUserPid[3]->SetText(QStringLiteral("04"));
    else if (!obdSource && pids[3] == EngineLoadPid)
        FWindow.edtUserPid[3]->SetText(QStringLiteral("00"));
    else
        return;
    // ApplyUserPids reads the edits, so the text has to be set before this call.
    ApplyUserPids(nullptr);
}

void TObdProtocolEdits::UpdateEcuAddressControls(bool LevelAllows)
{
    const bool byHand = FModel.GetSettingValue(EcuByHandSetting) != 0;
    FWindow.edtAdresECU->SetEnabled(LevelAllows && byHand);
    FWindow.spdbtnZapiszAdresECU->SetEnabled(LevelAllows && byHand);
}

void TObdProtocolEdits::ApplyEcuAddress(TObject*)
{
    // No limit on the digits, so an entry of nine is refused instead of being cut to eight.
    const auto address = ScanHex(FWindow.edtAdresECU->Text(), 0);
    if (address)
        FModel.Obd().SetEcuAddress(*address, TWriteName(FWindow.lblAdresECU->Caption()));
    // The address as written; refused while no OBD way is taken, it stays as
    // typed, as the PIDs do, until the next read shows what the way's block
    // holds: no block holds it meanwhile.
    FWindow.edtAdresECU->SetText(address ? TObdSide::AddressText(*address) : FModel.Obd().EcuAddressText());
}
