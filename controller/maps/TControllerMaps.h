#pragma once
// The maps and tables the windows edit, as they travel to and from the
// controller: the petrol and gas maps, the OBD maps, the RPM corrections of
// both banks, the multiplier block and the three correction tables. It reads,
// writes, deletes and copies them, and follows the petrol map's largest
// value. It reaches the controller only through its host; the images are the
// model's. Main thread only.
#include "controller/TWriteName.h"
#include "platform/vcl/TClosure.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class TMapsHost;
class TDeviceChannel;
struct TControllerImages;
class TFirmwareCapabilities;
class TControllerArchives;

class TControllerMaps {
public:
    TControllerMaps(TMapsHost& Host, TDeviceChannel& Channel, TControllerImages& Images,
        const TFirmwareCapabilities& Caps, const TControllerArchives& Archives);
    TControllerMaps(const TControllerMaps&) = delete;
    TControllerMaps& operator=(const TControllerMaps&) = delete;

    // Told whenever the petrol map's largest value changes.
    TClosure<void(std::uint8_t)> OnMapMaximum;
    // The correction-curve expander: curve 0, 1 or 2 of the given 256-byte
    // settings image expanded into the correction buffer. Without one the
    // maps expand the curve themselves.
    TClosure<void(int, const std::uint8_t*)> OnExpandCorrectionCurve;

    // ---- reads
    bool RequestPetrolMap();
    bool RequestGasMap();
    bool RequestRpmCorrectionMaps();
    bool RequestObdMaps();
    bool RequestMultiplierBlock();

    // ---- writes, each under the name the user knows it by (the model's own
    // or an archive upload's otherwise), refused when it cannot go now
    bool WritePetrolMap(const TWriteName& Name);
    bool WriteGasMap(const TWriteName& Name);
    bool WriteMultiplierBlock(const TWriteName& Name);
    bool WriteObdPetrolMap(const TWriteName& Name);
    bool WriteObdGasMap(const TWriteName& Name);
    bool WriteObdPetrolMap2(const TWriteName& Name);
    bool WriteObdGasMap2(const TWriteName& Name);
    bool WriteRpmCorrectionBank1(std::uint32_t Offset, std::uint32_t Length, const TWriteName& Name);
    bool WriteRpmCorrectionBank2(std::uint32_t Offset, std::uint32_t Length, const TWriteName& Name);
    // Bank 1's window, copied onto bank 2 when a cylinder runs there.
    bool WriteRpmCorrection(std::uint32_t Offset, std::uint32_t Length, const TWriteName& Name);
    bool WriteCorrectionTable(std::uint32_t Index, const TWriteName& Name);
    bool WriteGasPressureCorrection(const TWriteName& Name);
    bool WriteReducerTempCorrection(const TWriteName& Name);
    bool WriteGasTempCorrection(const TWriteName& Name);
    // The correction buffer as table Index (0-2); an archive upload sends
    // the table it laid in place instead.
    bool SendCorrectionTable(std::uint32_t Index);
    // Length bytes from Offset of a map of SourceWidth columns, laid out in
    // the controller's row width, as piece Piece of block Block.
    bool WriteMapWindow(std::uint8_t Block, std::uint8_t Piece, std::uint32_t Offset, std::uint32_t Length,
        const std::uint8_t* Source, std::uint32_t SourceSize, std::uint32_t SourceWidth);

    // Where RPM-correction cells lie in the controller: the map chart counts
    // its 20 x 25 cells column by column, 25 to a column, while the
    // controller keeps W cells to a column (W from the identification
    // block) in one 500-byte window. Rows the controller lacks (W < 25) and
    // cells past its window have no byte there. The window runs from the
    // first to the last byte of the cells [FirstCell, FirstCell + CellCount)
    // that have one; it is empty when none has.
    struct TMapWindow {
        std::uint32_t Offset = 0, Length = 0;
        // Every one of the cells has its byte in the controller.
        bool AllStored = true;
    };
    TMapWindow RpmCorrectionWindow(std::uint32_t FirstCell, std::uint32_t CellCount) const;
    // The cells of both banks that have no byte in the controller show what
    // a read of it gives them: no correction.
    void RestoreUnstoredRpmCorrection();

    // ---- deletes, resets and copies
    bool SendDeletePetrolMap(const TWriteName& Name);
    bool SendDeleteGasMap(const TWriteName& Name);
    bool SendDeleteObdPetrolMap(const TWriteName& Name);
    bool SendDeleteObdGasMap(const TWriteName& Name);
    bool ClearRpmCorrection(const TWriteName& Name);
    // Every multiplier and both flat-multiplier settings become Value.
    bool SetFlatMultiplier(std::uint8_t Value, const TWriteName& Name);
    bool SendFlatMultiplier(std::uint8_t Value, const TWriteName& Name);
    bool CopyRpmCorrectionBank1To2(const TWriteName& Name);
    bool CopyRpmCorrectionBank2To1(const TWriteName& Name);

    // ---- the petrol map's largest value and the correction curves
    static std::uint8_t MaxByte(const std::uint8_t* Bytes, std::size_t Count);
    std::uint8_t PetrolMapMaximum() const;
    // The petrol map's largest value as last stored by SetMapMaximum.
    std::uint8_t MapMaximum() const { return FMapMaximum; }
    void SetMapMaximum(std::uint8_t Value);
    void UpdateMapMaximum();
    void ExpandCorrectionCurve(int Table, const std::uint8_t* SettingsImage);

private:
    bool Command(std::uint8_t Message, std::uint8_t Argument);
    bool WriteObdMap(int Page, const TWriteName& Name);
    // A bank's window of the RPM correction, sent under the write the caller
    // opened: one user action asks the write gate once.
    bool SendRpmCorrectionBank1(std::uint32_t Offset, std::uint32_t Length);
    bool SendRpmCorrectionBank2(std::uint32_t Offset, std::uint32_t Length);
    // The controller's byte of an RPM-correction cell of the chart, if any.
    std::optional<std::uint32_t> RpmCorrectionByte(std::uint32_t Cell) const;

    TMapsHost& FHost;
    TDeviceChannel& FChannel;
    TControllerImages& FImages;
    const TFirmwareCapabilities& FCaps;
    const TControllerArchives& FArchives;
    std::uint8_t FMapMaximum = 0;
};
