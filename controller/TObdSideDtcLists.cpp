// The OBD auto-erase lists: loaded from the block that holds them (the
// controller's settings, 8 codes at address 216, or the OBD module's, 16),
// which list the current access uses, the mode word in slot 0 and the
// write-back.
#include "controller/TObdSide.h"

#include "controller/DtcList.h"
#include "controller/TObdSideHost.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

constexpr int DtcListAddress = 216;
constexpr std::int32_t ControllerDtcCount = 8;
constexpr std::int32_t ModuleDtcCount = 16;

} // namespace

void TObdSide::LoadDtcList(std::int16_t* List, std::size_t Slots, std::int32_t ListMode, bool Fresh)
{
    // A list with a mode word in slot 0 is stored from slot 0, a plain list
    // from slot 1; a fresh connection starts from the stored alignment.
    const std::uint8_t* stored = FHost.ObdSettingsBlock(ListMode) + DtcListAddress;
    if (Fresh)
        std::fill(List, List + Slots, 0);
    std::int16_t* first = Fresh || List[0] != 0 ? List : List + 1;
    for (std::size_t i = 0; i + 1 < Slots; ++i)
        first[i] = static_cast<std::int16_t>(stored[2 * i] | stored[2 * i + 1] << 8);
}

void TObdSide::LoadControllerDtcList()
{
    LoadDtcList(ControllerDtcList.data(), ControllerDtcList.size(), 1, FHost.IsObdSettingsBlockFresh(1));
}

void TObdSide::TakeModuleSettings(const std::uint8_t* Data, std::uint32_t Length)
{
    FModule.TakeSettings(Data, Length);
    LoadModuleDtcList();
    FModule.MarkSettingsRead();
}

void TObdSide::LoadModuleDtcList()
{
    LoadDtcList(ModuleDtcList.data(), ModuleDtcList.size(), 2, FHost.IsObdSettingsBlockFresh(2));
}

bool TObdSide::DtcListOf(std::int32_t Way, std::int16_t*& List, std::int32_t& Size)
{
    switch (Way) {
    case 1:
        List = ControllerDtcList.data();
        Size = ControllerDtcCount;
        return true;
    case 2:
        List = ModuleDtcList.data();
        Size = ModuleDtcCount;
        return true;
    default:
        return false;
    }
}

bool TObdSide::GetDtcList(std::int16_t*& List, std::int32_t& Size, TDtcWriteBack* WriteBack)
{
    if (!DtcListOf(Mode, List, Size))
        return false;
    if (WriteBack != nullptr)
        *WriteBack = Mode == 1 ? TDtcWriteBack(this, &TObdSide::WriteBackControllerDtcList)
                               : TDtcWriteBack(this, &TObdSide::WriteBackModuleDtcList);
    return true;
}

void TObdSide::NormalizeDtcLists(std::int32_t Limit)
{
    NormalizeDtcList(ControllerDtcList.data(), ControllerDtcCount, Limit);
    NormalizeDtcList(ModuleDtcList.data(), ModuleDtcCount, Limit);
}

void TObdSide::NormalizeDtcList(std::int16_t* List, std::int32_t N, std::int32_t Limit)
{
    auto isMode = [Limit](std::int32_t Word) { return Word < 0 && -Word < Limit; };
    if (List[0] == 0) {
        if (isMode(List[1])) {
            std::copy(List + 1, List + N + 1, List);
            List[N] = 0;
        }
    } else if (!isMode(List[0]) && List[N] == 0) {
        std::copy_backward(List, List + N, List + N + 1);
        List[0] = 0;
    }
}

std::int32_t TObdSide::SpecialDtcCodeCount() const
{
    // Firmware that accepts the mode codes -1 and -2 in place of a list.
    constexpr std::int32_t ModeCodes = 2;
    if (Mode == 1)
        return FHost.ControllerFirmwareFrom(68, 18, 10, 15) ? ModeCodes : 0;
    if (Mode == 2)
        return FModule.Present && FModule.FirmwareAtLeast(16, 20, 7, 29) ? ModeCodes : 0;
    return 0;
}

bool TObdSide::IsSpecialDtcCode(std::int32_t Code) const
{
    const std::int32_t count = SpecialDtcCodeCount();
    return count != 0 && Code < 0 && Code >= -count;
}

std::int32_t TObdSide::DtcListCapacity() const
{
    return Mode == 2 && FModule.FirmwareAtLeast(12, 15, 3, 23) ? ModuleDtcCount : ControllerDtcCount;
}

void TObdSide::WriteBackDtcList(std::int16_t* List, std::int32_t N, std::int32_t ListMode)
{
    // With a mode word the stored words are the mode and N - 1 codes; a code
    // left in the last slot is not stored, so the list drops it too.
    std::uint8_t* stored = FHost.ObdSettingsBlock(ListMode) + DtcListAddress;
    const bool hasMode = List[0] != 0;
    FListConfirmation.Writing(ListMode, stored, 2 * static_cast<std::size_t>(N));
    DtcList::RemoveEmptyDtcEntries(List + 1, N, hasMode ? N - 1 : N);
    const std::int16_t* first = hasMode ? List : List + 1;
    for (std::int32_t i = 0; i < N; ++i)
        qToLittleEndian(first[i], stored + 2 * i);
    if (hasMode)
        List[N] = 0;
    // A lost write of the list is told by the list's own confirmation.
    FHost.WriteObdSettings(ListMode, DtcListAddress, 2 * static_cast<std::uint32_t>(N), TWriteName::OfModel());
}

void TObdSide::WriteBackControllerDtcList()
{
    WriteBackDtcList(ControllerDtcList.data(), ControllerDtcCount, 1);
}

void TObdSide::WriteBackModuleDtcList()
{
    WriteBackDtcList(ModuleDtcList.data(), ModuleDtcCount, 2);
}

void TObdSide::SettingsWriteAnswered(std::int32_t Way, std::int32_t Offset)
{
    // The answer confirms the list when no later write of it waits to go.
    if (FListConfirmation.Awaited(Way) && (Offset < 0 || Offset == DtcListAddress)
        && !FHost.IsObdSettingsWriteWaiting(Way, DtcListAddress))
        FListConfirmation.Confirmed(Way);
}

void TObdSide::KeepConfirmedLists()
{
    FUnconfirmedListWay = 0;
    for (const std::int32_t way : { 1, 2 }) {
        if (!FListConfirmation.Restore(way, FHost.ObdSettingsBlock(way) + DtcListAddress))
            continue;
        std::int16_t* list = nullptr;
        std::int32_t size = 0;
        DtcListOf(way, list, size);
        // Loaded as a fresh block is: the stored words from slot 0 on, then
        // a plain list moved down to its place.
        LoadDtcList(list, static_cast<std::size_t>(size) + 1, way, true);
        NormalizeDtcList(list, size, SpecialDtcCodeCount() + 1);
        FUnconfirmedListWay = way;
    }
}

bool TObdSide::TakeUnconfirmedList(std::int16_t*& List, std::int32_t& Size)
{
    const std::int32_t way = std::exchange(FUnconfirmedListWay, 0);
    return DtcListOf(way, List, Size);
}
