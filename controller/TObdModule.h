#pragma once
// The separate OBD module as the program knows it: its identity and the texts
// drawn from it, its session with the program, its settings block, and the
// ring of status frames a scanner recording keeps. Main thread only.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TDeviceChannel;
class TObdSideHost;
class TFirmwareUpload;

class TObdModule {
public:
    static constexpr std::uint8_t Context = 6;
    // The message that writes the module's settings, and its answer.
    static constexpr std::uint8_t SettingsWriteMessage = 140;
    static constexpr unsigned ScannerRecordSize = 128;
    static constexpr unsigned ScannerRecords = 1800;

    TObdModule(TDeviceChannel& Channel, TObdSideHost& Host, TFirmwareUpload& Upload);
    TObdModule(const TObdModule&) = delete;
    TObdModule& operator=(const TObdModule&) = delete;

    // A new connection: no session, the scanner ring written from its start.
    void Reset();

    // ---- identity
    // The identity reply (message 241): the texts, the boot byte, and either
    // the firmware upload's next step or the settings read.
    void ProcessIdentity(const std::uint8_t* Packet, std::uint32_t Length);
    // A status frame means the module runs its firmware, not its boot loader.
    void NoteFirmwareRunning() { Identity[0] = 0; }
    std::uint32_t ImageIdentifier() const;
    // The module's firmware is of the hardware number and the date or newer.
    bool FirmwareAtLeast(std::uint8_t Hardware, std::uint8_t Year, std::uint8_t Month, std::uint8_t Day) const;
    // Name, version and boot byte drawn from Identity.
    void UpdateTexts();
    // 0 while the module runs its firmware, else the boot loader's option byte.
    std::uint8_t BootByte() const { return FBootByte; }
    bool Present = false;
    QString Name;
    QString Version;
    std::array<std::uint8_t, 64> Identity{};

    // ---- session: 0 none, 1 asked, 2 identified for an upload, 3 identified,
    // 4 settings read
    bool NewSession();
    bool RenewSessionIfNeeded(bool Force);
    bool SendBootOn();
    bool SendBootOff();
    bool SendCommand(std::uint8_t Message);
    std::int32_t SessionState() const { return FSessionState; }
    // The session request went unanswered: the state it had.
    std::int32_t DropSession();

    // ---- settings block
    bool RequestSettings();
    void TakeSettings(const std::uint8_t* Data, std::uint32_t Length);
    void MarkSettingsRead() { FSessionState = 4; }
    bool WriteSettings(std::uint32_t Offset, std::uint32_t Count);
    // A write of the block at Offset waits in the transmit queue, not yet sent.
    bool IsSettingsWriteWaiting(std::uint32_t Offset) const;
    std::array<std::uint8_t, 256> Settings{};

    // ---- the scanner ring: one record a status frame, each marked at its head
    void AppendScannerRecord(const std::uint8_t* Packet, std::uint32_t Length);
    std::uint32_t ScannerPosition() const { return FScannerPosition; }
    std::vector<std::uint8_t> ScannerRing;

private:
    bool SendSessionCommand(std::uint8_t Message, std::uint32_t TimeOut);

    TDeviceChannel& FChannel;
    TObdSideHost& FHost;
    TFirmwareUpload& FUpload;
    std::int32_t FSessionState = 0;
    std::int32_t FSessionNumber = 0;
    std::uint8_t FBootByte = 255;
    std::uint32_t FScannerPosition = 0;
};
