#pragma once
// The link to the switch panel, a bus device reached through the controller
// by protocol 2: the panel's session and keep-alive, its lights, sounds and
// display with their rate limits, its information, identity and settings
// blocks read and written with local copies kept in step, and the count of
// its lost replies. Main thread only.
#include "controller/TSwitchPanelRecord.h"
#include "controller/TUstawieniaCentralki.h"
#include "controller/TWriteName.h"
#include "platform/vcl/TClosure.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>

class TDeviceChannel;
class TFirmwareUpload;
class TSwitchPanelHost;
class TSwitchKind;
struct TTxQueItem;

class TSwitchPanelLink {
public:
    TSwitchPanelLink(TDeviceChannel& Channel, TSwitchPanelHost& Host, const TSwitchKind& Kind, TFirmwareUpload& Upload);
    TSwitchPanelLink(const TSwitchPanelLink&) = delete;
    TSwitchPanelLink& operator=(const TSwitchPanelLink&) = delete;

    // ---- session and keep-alive
    bool Session(bool Force, std::uint32_t TimeOut, std::uint32_t Retries, bool ClearCopy);
    bool StartSession(bool Force, std::uint32_t Retries);
    void ClearInfo();
    bool KeepAlive(bool Force);

    // ---- lights, sounds and the display
    bool PlaySound(std::uint8_t Sound);
    // A sound while the controller drives a digital panel and no upload runs.
    bool PlayPanelSound(std::uint8_t Sound);
    bool SetLights(const std::uint8_t* State, bool Force);
    bool SetLightFrame(const std::uint8_t* Frame, bool Force);
    bool SendLightState(const std::uint8_t* State, std::uint8_t Sound, bool KeepAliveFirst, bool Force);
    bool SendDisplay(const std::uint8_t* Frame, const std::uint8_t* State, bool KeepAliveFirst, bool Force);
    bool SendLevelDisplay(std::uint8_t Level, bool On, bool A, bool B, bool C, bool Flag, std::uint8_t Sound,
        bool KeepAliveFirst, bool Force);
    bool SendStatusFrame(std::uint16_t Status, std::uint8_t Level, std::uint8_t Sound, bool KeepAliveFirst, bool P,
        bool Q, bool Force);
    bool SendLevel(std::uint8_t Level, bool On, bool A, std::uint8_t Sound, bool Force);
    bool LevelTestStep(int Level);
    bool SendStatus(std::uint8_t Sound, bool WithErrors, bool KeepAliveFirst, bool P, bool Q, bool Force);
    bool LightTest();

    // ---- the panel's blocks
    bool RequestBlock(bool WithOffset);
    bool ReadBlock();
    // Tells the panel to restore its factory settings, the user's change
    // named as the user knows it, then asks for its block again, by offset
    // when a block is chosen. Refused and told while no controller is
    // identified to pass it on.
    bool RestoreFactorySettings(const TWriteName& Name);
    void WriteBlock(std::uint32_t Offset, const std::uint8_t* Data, std::uint32_t Count, std::uint32_t Chunk);
    // The user's changes of the panel's settings, named as the user knows
    // them; refused and told while no controller is identified to pass them
    // on. False when refused.
    bool WriteBytes(std::uint32_t Offset, const std::uint8_t* Data, std::uint32_t Count, const TWriteName& Name);
    bool SetBrightness(std::uint8_t Value, const TWriteName& Name);
    bool SetLoudness(std::uint8_t Value, const TWriteName& Name);
    bool SetIntro(bool On, const TWriteName& Name);
    bool WriteSettings(const TWriteName& Name);
    void StoreBlock(const std::uint8_t* Data, std::uint32_t Count, std::int32_t Index, std::uint32_t Offset);

    // ---- reception
    // A decoded protocol-2 packet from the line, and the final or passing
    // loss of a protocol-2 reply.
    void ProcessPacket(const std::uint8_t* Packet, std::uint32_t Length, bool& CanTransmit);
    void ProcessReplyLoss(TTxQueItem& Item);
    // The panel counts as offline until it answers again.
    void GoOffline();

    // ---- state
    std::uint32_t LostReplies() const { return FLostReplies; }
    bool Online() const { return FOnline; }
    std::uint8_t SessionNumber() const { return FSession; }
    // Tick (ms) of the panel's last packet to the program; 0 for none yet.
    std::uint64_t PacketTime() const { return FPacketTime; }
    // The panel firmware's date as yyyymmdd (year from 2000).
    std::uint32_t FirmwareDate() const;
    std::uint16_t BlockIndex() const { return Records[1].Words[0]; }

    // The source of session numbers; tests replace it.
    std::function<std::uint32_t()> RandomNumber;
    TClosure<void(const TTxQueItem&)> OnReplyLossHook;
    std::array<std::uint8_t, 55> Info{};
    std::array<std::uint8_t, 43> Identity{};
    std::array<std::uint8_t, 2> ShortBlock{};
    TUstawieniaCentralki Settings{};
    bool KeepAliveFirst = true;
    std::array<TSwitchPanelRecord, 2> Records{};
    // A packet of the panel arrived since the link opened, the connection
    // started or a reply was last lost.
    std::uint8_t Answered = 0;

private:
    void ProcessBlockData(const std::uint8_t* Packet, std::uint32_t Length);
    void EndCollection(bool Store);

    TDeviceChannel& FChannel;
    TSwitchPanelHost& FHost;
    const TSwitchKind& FKind;
    TFirmwareUpload& FUpload;
    std::uint32_t FLostReplies = 0xFFFFFFFF;
    bool FOnline = false;
    std::uint8_t FSession = 0;
    std::uint64_t FSessionTime = 0;
    std::uint64_t FPacketTime = 0;
    std::uint64_t FKeepAliveTime = 0;
    std::uint64_t FLightTime = 0;
    std::array<std::uint8_t, 7> FLastState{};
    std::array<std::uint8_t, 3> FLastFrame{};
    QByteArray FCollection;
};
