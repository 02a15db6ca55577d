#pragma once
#include <QString>

#include <cstdint>
#include <optional>

class TFrmProtokolOBD;
class TObject;
class TSterownik;

// The OBD protocol window's writes: the four user PIDs and the ECU address,
// each read from its edit as a hexadecimal number. An edit that does not
// read keeps the stored value and shows it again.
class TObdProtocolEdits {
public:
    TObdProtocolEdits(TSterownik& Model, TFrmProtokolOBD& Window);

    // The leading hexadecimal digits of Text, at most MaxDigits of them
    // (0 for any number); nothing when it starts with none.
    static std::optional<std::uint32_t> ScanHex(const QString& Text, int MaxDigits);

    void ApplyUserPids(TObject* Sender);
    void ApplyEcuAddress(TObject* Sender);
    // The stored user PIDs and ECU address in their edits: what a write
    // that never arrived left there gives way to what was read.
    void ShowStored();
    // The MAF source changed: an OBD source needs the PID of the engine
    // load among the user PIDs, another source gives up the fourth one.
    void SyncMafUserPid();
    // The ECU address is typed only while the ECU is chosen by hand; the
    // OBD level must allow writing as well.
    void UpdateEcuAddressControls(bool LevelAllows);

private:
    void ShowPid(int Index, std::uint8_t Pid);

    TSterownik& FModel;
    TFrmProtokolOBD& FWindow;
};
