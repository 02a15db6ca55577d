#pragma once
// A firmware upload to the controller, the OBD module or the switch panel:
// the image, the offsets of its first, next and past-the-last byte to send,
// the block size, the identifier the device must report and the reply that
// lets the next block go. The replies of the boot loaders drive it; the owner
// hears of each block and, once, of the upload's end. Main thread only.
#include "controller/TControllerEvent.h"
#include "link/TMorvPacketsMsg.h"

#include <QByteArray>

#include <cstdint>

class TDeviceChannel;
class TFirmwareUploadHost;

class TFirmwareUpload {
public:
    TFirmwareUpload(TDeviceChannel& Channel, TFirmwareUploadHost& Host);
    TFirmwareUpload(const TFirmwareUpload&) = delete;
    TFirmwareUpload& operator=(const TFirmwareUpload&) = delete;

    // The firmware page's start of a controller or OBD-module upload: the
    // image, the offsets of its first and past-the-last byte to send, the
    // block size, the identifier the device must report and the reply that
    // lets the first block go.
    void Prepare(const QByteArray& Image, std::uint32_t Start, std::uint32_t End, std::uint32_t BlockSize,
        std::uint32_t Identifier, const TMorvPacketsMsg& Awaited);
    // A switch-panel image (or another bus device's) checked and its upload
    // started; false leaves no upload running.
    bool Start(const QByteArray& Image, std::uint8_t Device);
    // The upload ends; one broken off before its end is reported.
    void Finish();
    bool IsRunning() const;
    bool IsObdModuleImageReady() const;
    bool IsAwaiting(std::uint8_t Protocol, std::uint16_t Identity) const;

    const QByteArray& Image() const { return FImage; }
    std::uint32_t Position() const { return FPosition; }
    std::uint32_t StartOffset() const { return FStart; }
    std::uint32_t EndOffset() const { return FEnd; }
    std::uint32_t BlockSize() const { return FBlockSize; }
    std::uint32_t Identifier() const { return FIdentifier; }
    const TMorvPacketsMsg& AwaitedReply() const { return FReply; }

    // Steps driven by the controller's replies: its identification (true
    // when the upload acted on it) and the confirmations of its boot loader
    // and of the OBD module's.
    bool ContinueOnIdentification(const std::uint8_t* Packet, std::uint32_t Length);
    void ProcessControllerReply(const std::uint8_t* Packet, std::uint32_t Length);
    void ProcessObdReply(const std::uint8_t* Packet, std::uint32_t Length);
    // The OBD module's identity awaited by the upload names its boot loader
    // and the image's identifier: the first block goes.
    bool AcceptsObdModuleIdentity(std::uint16_t Identity, const std::uint8_t* ModuleIdentity) const;
    bool StartObdModuleBlocks();
    // Steps driven by the switch panel's packets: the reply awaited next,
    // the panel's request of a block, and its information block.
    void AwaitPanel(std::uint8_t Panel, std::uint8_t Message);
    void ServePanelBlockRequest(std::uint16_t Identity, std::uint8_t Panel);
    // False when the upload ended on it.
    bool ContinueOnPanelInfo(const std::uint8_t* Info, std::uint8_t Panel);

private:
    // The state back to idle; the reply the upload awaited.
    TMorvPacketsMsg Reset();
    void ReportEnd(const TMorvPacketsMsg& Awaited, TUploadState State);
    // A controller's or OBD module's upload ended by a reply: the device
    // leaves its boot loader and the owner hears once how it went.
    void EndOnReply(bool Finished, bool ObdModule);
    // The next block written from the position: its length, 0 when not queued.
    std::uint32_t WriteBlock(bool ObdModule);
    // The first block, written when the boot loader has answered.
    bool WriteFirstBlock(bool ObdModule);
    bool ConfirmsLastBlockSent(const std::uint8_t* Packet) const;
    // The reply acknowledges the last block sent and the next one is queued.
    std::uint32_t WriteAcknowledgedBlock(const std::uint8_t* Packet, bool ObdModule);

    TDeviceChannel& FChannel;
    TFirmwareUploadHost& FHost;
    std::uint32_t FPosition = 0;
    std::uint32_t FStart = 0;
    TMorvPacketsMsg FReply;
    QByteArray FImage;
    std::uint32_t FEnd = 0;
    std::uint32_t FBlockSize = 0;
    std::uint32_t FIdentifier = 0xFFFFFFFF;
};
