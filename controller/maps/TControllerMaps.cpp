/*
 * Moves map and table bytes between the shared controller images and the host's request,
 * block-write and command calls. Public writes first open a named write and stop if it may not
 * send, then pass the image to a private sender or to WriteMapWindow, which lays the rows out anew
 * for the width the controller reports. Actions that touch two banks open one named write and use
 * the senders beneath it. Chart cells of the RPM correction are translated to controller bytes by
 * one function, which both the window calculation and the reset of unstored cells rely on.
 */
#include "controller/maps/TControllerMaps.h"

#include "controller/ControllerCommand.h"
#include "controller/CorrectionCurve.h"
#include "controller/TControllerImages.h"
#include "controller/TDeviceChannel.h"
#include "controller/TFirmwareCapabilities.h"
#include "controller/TNamedWrite.h"
#include "controller/archive/TControllerArchives.h"
#include "controller/maps/TMapsHost.h"
#include "foundation/MyMemory.h"

#include <algorithm>
#include <cstring>

namespace {

// A map travels in windows of this many bytes.
constexpr std::uint32_t MapWindow = 500;
// The map chart's RPM-correction table: 20 columns of 25 cells.
constexpr std::uint32_t ChartColumnCells = 25;
// 20 columns of 25 give 500 cells, so the chart fills the map window exactly when the controller's
// row width is 25; other widths leave some cells without a byte.
constexpr std::uint32_t ChartCells = 20 * ChartColumnCells;
// An RPM-correction cell that corrects nothing.
constexpr std::uint8_t NoRpmCorrection = 100;
constexpr std::uint8_t MultiplierArea = 11;
constexpr std::uint8_t CorrectionTableArea = 9;
constexpr std::uint32_t CorrectionTableSize = 256;
// Offsets into the settings image that SetFlatMultiplier keeps equal to the multiplier block.
constexpr int FlatMultiplierAddresses[] = { 65, 95 };

} // namespace

TControllerMaps::TControllerMaps(TMapsHost& Host, TDeviceChannel& Channel, TControllerImages& Images,
    const TFirmwareCapabilities& Caps, const TControllerArchives& Archives)
    : FHost(Host)
    , FChannel(Channel)
    , FImages(Images)
    , FCaps(Caps)
    , FArchives(Archives)
{
}

// Does not check for an identified controller; a caller that needs one tests it first, as
// SetFlatMultiplier does.
bool TControllerMaps::Command(std::uint8_t Message, std::uint8_t Argument)
{
    return FHost.SendShortCommand(Message, Argument, TDeviceChannel::DefaultTimeOut, TDeviceChannel::DefaultRetries);
}

// ---- reads

bool TControllerMaps::RequestPetrolMap()
{
    return FHost.SendRequest(12, 0);
}

bool TControllerMaps::RequestGasMap()
{
    return FHost.SendRequest(13, 0);
}

// True when at least one bank's request went out. With firmware that supports neither, nothing is
// sent and the result is false.
bool TControllerMaps::RequestRpmCorrectionMaps()
{
    bool sent = false;
    if (FCaps.HasFirmwareFrom20101006())
        sent = FHost.SendRequest(10, 0);
    // The request stands left of || so that it is made even when bank 1's has already succeeded;
    // swapping the operands would skip bank 2.
    if (FCaps.HasFirmwareFrom20110520() && FCaps.HasSecondBank())
        sent = FHost.SendRequest(4, 0) || sent;
    return sent;
}

// Unlike the RPM-correction request, this succeeds only if every page's request was sent. Each
// request stands left of &&, so a failed page does not keep the later ones from being asked for.
bool TControllerMaps::RequestObdMaps()
{
    bool sent = FHost.SendRequest(3, 0);
    sent = FHost.SendRequest(3, 1) && sent;
    if (FCaps.HasSecondBank()) {
        sent = FHost.SendRequest(3, 2) && sent;
        sent = FHost.SendRequest(3, 3) && sent;
    }
    return sent;
}

bool TControllerMaps::RequestMultiplierBlock()
{
    return FHost.SendRequest(MultiplierArea, 0);
}

// ---- writes

bool TControllerMaps::WritePetrolMap(const TWriteName& Name)
{
    // The named write is a local that lives until the function returns, so it spans the send
    // below; a temporary would end before it.
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    // Identification is tested first because WriteMapWindow takes the row width from the
    // identification block.
    return FHost.IsIdentified()
        && WriteMapWindow(12, 0, 0, MapWindow, FImages.PetrolMap.data(), FImages.MapSize, FImages.MapWidth);
}

bool TControllerMaps::WriteGasMap(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return FHost.IsIdentified()
        && WriteMapWindow(13, 0, 0, MapWindow, FImages.GasMap.data(), FImages.MapSize, FImages.MapWidth);
}

bool TControllerMaps::WriteMultiplierBlock(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return FHost.IsIdentified()
        && FHost.WriteBlock(MultiplierArea, FImages.Multiplier.data(), FImages.MultiplierSize, 256, 256, 0);
}

// Pages 0 to 3 are petrol, gas, second petrol and second gas. The range test must stay ahead of
// the ObdMaps index, which && evaluates only for a valid page.
bool TControllerMaps::WriteObdMap(int Page, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return FHost.IsIdentified() && Page >= 0 && Page < 4
        && WriteMapWindow(3, static_cast<std::uint8_t>(Page), 0, MapWindow, FImages.ObdMaps[Page].data(),
            FImages.MapSize, FImages.MapWidth);
}

bool TControllerMaps::WriteObdPetrolMap(const TWriteName& Name)
{
    return WriteObdMap(0, Name);
}

bool TControllerMaps::WriteObdGasMap(const TWriteName& Name)
{
    return WriteObdMap(1, Name);
}

bool TControllerMaps::WriteObdPetrolMap2(const TWriteName& Name)
{
    return WriteObdMap(2, Name);
}

bool TControllerMaps::WriteObdGasMap2(const TWriteName& Name)
{
    return WriteObdMap(3, Name);
}

bool TControllerMaps::WriteRpmCorrectionBank1(std::uint32_t Offset, std::uint32_t Length, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    return write.CanSend() && SendRpmCorrectionBank1(Offset, Length);
}

bool TControllerMaps::WriteRpmCorrectionBank2(std::uint32_t Offset, std::uint32_t Length, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    return write.CanSend() && SendRpmCorrectionBank2(Offset, Length);
}

// Opens one named write for both banks, which is why it calls the Send functions and not the two
// public bank writes. The result is that of bank 1's send alone.
bool TControllerMaps::WriteRpmCorrection(std::uint32_t Offset, std::uint32_t Length, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    const bool written = SendRpmCorrectionBank1(Offset, Length);
    if (FHost.AnyCylinderInBank2() && FCaps.HasSecondBank()) {
        // The whole bank is copied, not just the window, so both images agree everywhere while
        // only Length bytes travel.
        FImages.Bank2Correction = FImages.Bank1Correction;
        SendRpmCorrectionBank2(Offset, Length);
    }
    return written;
}

bool TControllerMaps::SendRpmCorrectionBank1(std::uint32_t Offset, std::uint32_t Length)
{
    return FHost.IsIdentified()
        && WriteMapWindow(10, 0, Offset, Length, FImages.Bank1Correction.data(), FImages.MapSize, FImages.MapWidth);
}

bool TControllerMaps::SendRpmCorrectionBank2(std::uint32_t Offset, std::uint32_t Length)
{
    return FHost.IsIdentified()
        && WriteMapWindow(4, 0, Offset, Length, FImages.Bank2Correction.data(), FImages.MapSize, FImages.MapWidth);
}

bool TControllerMaps::WriteCorrectionTable(std::uint32_t Index, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return FHost.IsIdentified() && SendCorrectionTable(Index);
}

// Tables 0, 1 and 2 are gas pressure, reducer temperature and gas temperature; the three named
// writes differ only in this index.
bool TControllerMaps::WriteGasPressureCorrection(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return SendCorrectionTable(0);
}

bool TControllerMaps::WriteReducerTempCorrection(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return SendCorrectionTable(1);
}

bool TControllerMaps::WriteGasTempCorrection(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return SendCorrectionTable(2);
}

bool TControllerMaps::SendCorrectionTable(std::uint32_t Index)
{
    // Tested before the image is touched: a bad index would point past the three tables, and
    // without a valid link the stored table stays as it was.
    if (Index >= 3 || !FChannel.IsLinkValid())
        return false;
    std::uint8_t* slot = FImages.CorrectionTables.data() + Index * CorrectionTableSize;
    // During an archive upload the table already lies in its slot, and copying the buffer would
    // overwrite it. Otherwise the buffer becomes the table, for example at bytes 512 onwards for
    // index 2.
    if (!FArchives.ArchiveApply())
        std::memcpy(slot, FImages.CorrectionBuffer.data(), FImages.CorrectionBuffer.size());
    return FHost.WriteBlock(CorrectionTableArea, FImages.CorrectionTables.data(),
        static_cast<std::uint32_t>(FImages.CorrectionTables.size()), CorrectionTableSize, CorrectionTableSize,
        Index * CorrectionTableSize);
}

bool TControllerMaps::WriteMapWindow(std::uint8_t Block, std::uint8_t Piece, std::uint32_t Offset, std::uint32_t Length,
    const std::uint8_t* Source, std::uint32_t SourceSize, std::uint32_t SourceWidth)
{
    // Offset is checked before the subtraction so that MapWindow - Offset cannot wrap; adding
    // Offset and Length instead could overflow and pass. Offset 500 leaves room for no bytes, so
    // any length is then refused.
    if (!FChannel.Link() || Length == 0 || Offset > MapWindow || Length > MapWindow - Offset || Source == nullptr)
        return false;
    std::uint8_t buffer[MapWindow];
    MyMemory::copyvec(buffer, Length, FImages.ActiveBlock[TIdentyfikacjaSterownika::MapRowWidth], Source, SourceSize,
        SourceWidth, Offset, 0);
    // Pieces lie 500 bytes apart: OBD page 2 from offset 0 goes to 1000. The block number sits in
    // the high four bits with the low four set, so block 12 gives 207.
    return FHost.WriteData(2, static_cast<std::uint8_t>(Block * 16 + 15), buffer, 0xFFFFFFFF, MapWindow, Length,
        Offset + Piece * MapWindow);
}

// Bytes rise with the cell number, so the first stored cell gives the start and the last one the
// end. With a row width of 20, cells 20 to 29 give offset 20 and length 5: cells 20 to 24 have no
// byte, and 25 to 29 map to bytes 20 to 24. AllStored is then false.
TControllerMaps::TMapWindow TControllerMaps::RpmCorrectionWindow(std::uint32_t FirstCell, std::uint32_t CellCount) const
{
    TMapWindow window;
    bool any = false;
    std::uint32_t end = 0;
    // Comparing the difference keeps the count right even where FirstCell + CellCount would
    // overflow.
    for (std::uint32_t cell = FirstCell; cell - FirstCell < CellCount; ++cell) {
        const std::optional<std::uint32_t> byte = RpmCorrectionByte(cell);
        if (!byte) {
            window.AllStored = false;
            continue;
        }
        if (!any)
            window.Offset = *byte;
        any = true;
        end = *byte + 1;
    }
    window.Length = any ? end - window.Offset : 0;
    return window;
}

void TControllerMaps::RestoreUnstoredRpmCorrection()
{
    for (std::uint32_t cell = 0; cell < ChartCells; ++cell) {
        if (RpmCorrectionByte(cell))
            continue;
        // The images use their own column width, MapWidth, not the controller's, so the byte from
        // RpmCorrectionByte cannot serve as an index here.
        const std::uint32_t at = cell / ChartColumnCells * FImages.MapWidth + cell % ChartColumnCells;
        FImages.Bank1Correction[at] = NoRpmCorrection;
        FImages.Bank2Correction[at] = NoRpmCorrection;
    }
}

// With a row width of 20, cell 30 is column 1, row 5 and lies at byte 25, while cell 45 is row 20
// and has none. With a width of 30, cell 420 would fall on byte 500, just past the window. A width
// of zero stores no cell.
std::optional<std::uint32_t> TControllerMaps::RpmCorrectionByte(std::uint32_t Cell) const
{
    const std::uint32_t width = FImages.ActiveBlock[TIdentyfikacjaSterownika::MapRowWidth];
    const std::uint32_t row = Cell % ChartColumnCells;
    if (Cell >= ChartCells || row >= width)
        return std::nullopt;
    const std::uint32_t byte = Cell / ChartColumnCells * width + row;
    if (byte >= MapWindow)
        return std::nullopt;
    return byte;
}

// ---- deletes, resets and copies

bool TControllerMaps::SendDeletePetrolMap(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    // Only the command goes out; the petrol map image is not changed here.
    return Command(cmdDeletePetrolMap, 0);
}

bool TControllerMaps::SendDeleteGasMap(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return Command(cmdDeleteGasMap, 0);
}

bool TControllerMaps::SendDeleteObdPetrolMap(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return Command(cmdDeleteObdPetrolMap, 0);
}

bool TControllerMaps::SendDeleteObdGasMap(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return Command(cmdDeleteObdGasMap, 0);
}

bool TControllerMaps::ClearRpmCorrection(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    // Both images take the same value that the command carries, so they match a controller that
    // has carried it out.
    FImages.Bank1Correction.fill(100);
    FImages.Bank2Correction.fill(100);
    return Command(cmdClearRpmCorrection, 100);
}

bool TControllerMaps::SetFlatMultiplier(std::uint8_t Value, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    if (!FHost.IsIdentified())
        return false;
    // The images change only after the write gate and the identification test have passed.
    for (int address : FlatMultiplierAddresses)
        FImages.Settings[address] = Value;
    FImages.Multiplier.fill(Value);
    return Command(cmdFlatMultiplier, Value);
}

// Sends the same command as SetFlatMultiplier but leaves the settings and multiplier images alone
// and does not ask for identification.
bool TControllerMaps::SendFlatMultiplier(std::uint8_t Value, const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    return Command(cmdFlatMultiplier, Value);
}

bool TControllerMaps::CopyRpmCorrectionBank1To2(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    FImages.Bank2Correction = FImages.Bank1Correction;
    // The full window is sent because the copy may have changed any cell of the bank.
    return SendRpmCorrectionBank2(0, MapWindow);
}

bool TControllerMaps::CopyRpmCorrectionBank2To1(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    if (!write.CanSend())
        return false;
    FImages.Bank1Correction = FImages.Bank2Correction;
    return SendRpmCorrectionBank1(0, MapWindow);
}

// ---- the petrol map's largest value and the correction curves

std::uint8_t TControllerMaps::MaxByte(const std::uint8_t* Bytes, std::size_t Count)
{
    // For an empty range max_element returns the end pointer, which must not be dereferenced,
    // hence the zero.
    return Count ? *std::max_element(Bytes, Bytes + Count) : 0;
}

std::uint8_t TControllerMaps::PetrolMapMaximum() const
{
    return MaxByte(FImages.PetrolMap.data(), FImages.PetrolMap.size());
}

void TControllerMaps::SetMapMaximum(std::uint8_t Value)
{
    if (Value == FMapMaximum)
        return;
    // Stored before the handler runs, so a handler that reads MapMaximum sees the new value, and
    // one that sets the same value again returns at once instead of recursing.
    FMapMaximum = Value;
    if (OnMapMaximum)
        OnMapMaximum(Value);
}

void TControllerMaps::UpdateMapMaximum()
{
    SetMapMaximum(PetrolMapMaximum());
}

// A connected handler replaces the built-in expansion entirely and receives SettingsImage as
// given, null included. Without one, null means the model's own settings, and a table whose base
// is 0 leaves the correction buffer unchanged.
void TControllerMaps::ExpandCorrectionCurve(int Table, const std::uint8_t* SettingsImage)
{
    if (OnExpandCorrectionCurve) {
        OnExpandCorrectionCurve(Table, SettingsImage);
        return;
    }
    // An upload must never send a stale table, chart or no chart.
    if (const int base = CorrectionCurve::Base(Table); base != 0)
        CorrectionCurve::Expand(SettingsImage ? SettingsImage : FImages.Settings.data(), base,
            FImages.CorrectionBuffer.data());
}
