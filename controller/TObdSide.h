#pragma once
// The OBD side of the model: the access mode (through the controller, packet
// class 5, or through the OBD module, class 6), the PID table and what the
// vehicle's OBD last sent of each PID, the status frame, the trouble codes,
// the ECU address and user PIDs kept in the OBD settings, the auto-erase
// lists, and the separate OBD module. It sees the controller only through its channel and host. Main
// thread only.
#include "controller/TBladObd.h"
#include "controller/TDtcListConfirmation.h"
#include "controller/TObdModule.h"
#include "controller/TPidObd.h"
#include "controller/TWriteName.h"
#include "platform/vcl/TClosure.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TDeviceChannel;
class TObdSideHost;
class TFirmwareUpload;

class TObdSide {
public:
    TObdSide(TDeviceChannel& Channel, TObdSideHost& Host, TFirmwareUpload& Upload);
    TObdSide(const TObdSide&) = delete;
    TObdSide& operator=(const TObdSide&) = delete;

    // ---- access mode (0 none, 1 controller, 2 module) and the status frame
    void Reset();
    void SetMode(std::int32_t Value) { Mode = Value; }
    // The ways to the vehicle's OBD on this link: bit 0 the controller, bit 1
    // the module.
    std::int32_t AvailableModes() const;
    void UpdateMode();
    // How far the access in use has come (0 none; 5 with the vehicle's OBD
    // connected); the windows enable their controls by it.
    std::int32_t Level() const;
    TObdModule& Module() { return FModule; }
    const TObdModule& Module() const { return FModule; }
    void SetLogLiveValues(bool On) { FLogLiveValues = On; }
    bool LogsLiveValues() const { return FLogLiveValues; }
    bool IsConnected() const;
    bool IsConnecting() const;
    // The context of the OBD access in use; 0 without one.
    std::uint8_t PacketClass() const;
    void HandleStatus(const std::uint8_t* Frame, std::uint32_t Length);
    // The link state a way last reported (context 5 the controller, 6 the
    // module), kept apart in the handling state byte: the controller's in the
    // low nibble, the module's in the high one.
    void NoteWayState(std::uint8_t Context, std::uint8_t WayLinkState);
    std::uint8_t WayState(std::int32_t Way) const;
    // The protocol the link reached the vehicle with, the status frame's link
    // step; it indexes the options of the OBD protocol setting.
    std::uint8_t ProtocolIndex() const { return LinkStep; }
    // Acts on the replies of either access that concern the vehicle's OBD.
    void ProcessReply(std::uint8_t Context, std::uint8_t Message, const std::uint8_t* Packet, std::uint32_t Length);

    // ---- PIDs
    // Stores the descriptor of one PID at its number, growing the table with
    // default descriptors; a null Format builds a hexadecimal mask.
    void DefinePid(std::uint8_t Pid, unsigned ByteCount, double Offset, double Scale, std::int32_t UnitIndex,
        const char* Format);
    TPidObd* Pid(int Index);
    const TPidObd* Pid(int Index) const;
    bool RequestSupportInfo();
    bool RequestPidSelection();
    bool SendPidSelection(const std::vector<std::uint8_t>& Pids);
    void HandleSupportInfo(const std::uint8_t* Packet, std::uint32_t Length);

    // ---- trouble codes
    // How the list of trouble codes stands: not read on this model yet, a
    // read's answers awaited, answered (the list holds what came), or a read
    // whose answers never came.
    enum class TCodeRead { NotRead, Awaited, Answered, Failed };
    TCodeRead CodeRead() const { return FCodeRead; }
    // No list and no read, as before the first read: a device found on a
    // new connection was never asked for its codes.
    void ForgetTroubleCodes();
    bool RequestTroubleCodes();
    // Empties the list and asks for the codes.
    void ReadTroubleCodes();
    bool ClearTroubleCodes();
    void AddTroubleCodes(std::int32_t Kind, const std::uint8_t* Words, std::uint32_t Count);
    // The erase counter of the OBD settings back to 0.
    void ResetEraseCounter(const TWriteName& Name);

    // ---- ECU address and user PIDs in the OBD settings
    std::int32_t EcuAddress() const;
    QString EcuAddressText() const;
    // An ECU address as the protocol window writes it: eight hex digits.
    static QString AddressText(std::uint32_t Address);
    void SetEcuAddress(std::uint32_t Address, const TWriteName& Name);
    void SetUserPid(std::uint32_t Pids, const TWriteName& Name);

    // ---- auto-erase lists
    using TDtcWriteBack = TClosure<void()>;
    bool GetDtcList(std::int16_t*& List, std::int32_t& Size, TDtcWriteBack* WriteBack);
    void NormalizeDtcLists(std::int32_t Limit);
    static void NormalizeDtcList(std::int16_t* List, std::int32_t N, std::int32_t Limit);
    std::int32_t SpecialDtcCodeCount() const;
    bool IsSpecialDtcCode(std::int32_t Code) const;
    std::int32_t DtcListCapacity() const;
    void LoadControllerDtcList();
    void LoadModuleDtcList();
    // The module's settings block as read: its auto-erase list is taken while
    // the block still counts as new, then the session counts it read.
    void TakeModuleSettings(const std::uint8_t* Data, std::uint32_t Length);
    void WriteBackControllerDtcList();
    void WriteBackModuleDtcList();
    // The device answered a write of its OBD settings (way 1 the controller,
    // 2 the module) at Offset, -1 when the answer does not say where.
    void SettingsWriteAnswered(std::int32_t Way, std::int32_t Offset);
    // The link closed: a list the device did not confirm goes back to what
    // it last confirmed, for the page to show with TakeUnconfirmedList.
    void KeepConfirmedLists();
    // The list put back at the last close, once; false when none was.
    bool TakeUnconfirmedList(std::int16_t*& List, std::int32_t& Size);

    std::int32_t Mode = 0;
    // The answering ECUs, the selected one in brackets.
    QString EcuList;
    // The handling state byte (NoteWayState) and the module's second byte.
    std::uint8_t State[2] = { 0, 0 };
    // The live data carry an OBD status item.
    bool StatusPresent = false;
    std::vector<TPidObd> Pids;
    std::vector<TBladObd> TroubleCodes;
    // The status frame: link state (15 no status; 12 to 14 connected to the
    // vehicle), step, error flags and the two status values.
    std::uint8_t LinkState = 0;
    std::uint8_t LinkStep = 255;
    std::int32_t ErrorFlags = 0;
    std::int32_t StatusByte3 = 0;
    std::int32_t StatusByte4 = 0;
    // Auto-erase lists: slot 0 the mode word, then the codes; one slot more
    // than the settings hold.
    std::array<std::int16_t, 9> ControllerDtcList{};
    std::array<std::int16_t, 17> ModuleDtcList{};

private:
    bool QueueRequest(std::uint8_t Context, std::uint8_t Message);
    bool QueueRequest(std::uint8_t Message);
    void LogStatus(const std::uint8_t* Frame, std::uint32_t Length);
    // Sets how the codes' read stands and tells the owner, whose list shows it.
    void SetCodeRead(TCodeRead Value);
    void HandlePidSelection(const std::uint8_t* Data, std::uint32_t Length);
    void StoreWord(int Address, std::uint32_t Value, const TWriteName& Name);
    void LoadDtcList(std::int16_t* List, std::size_t Slots, std::int32_t ListMode, bool Fresh);
    bool DtcListOf(std::int32_t Way, std::int16_t*& List, std::int32_t& Size);
    void WriteBackDtcList(std::int16_t* List, std::int32_t N, std::int32_t ListMode);

    TDeviceChannel& FChannel;
    TObdSideHost& FHost;
    TObdModule FModule;
    bool FLogLiveValues = false;
    TDtcListConfirmation FListConfirmation;
    std::int32_t FUnconfirmedListWay = 0;
    TCodeRead FCodeRead = TCodeRead::NotRead;
};
