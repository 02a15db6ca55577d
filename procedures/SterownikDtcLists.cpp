// The OBD auto-erase lists as the auto-erase page edits them: which list the
// current OBD side uses, the mode word in slot 0, and the write-back.
#include "controller/TSterownik.h"
#include "procedures/DtcList.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int DtcListAddress = 216;
constexpr std::int32_t ControllerDtcCount = 8;
constexpr std::int32_t ModuleDtcCount = 16;

} // namespace

bool TSterownik::GetDtcList(std::int16_t*& List, std::int32_t& Size, TDtcWriteBack* WriteBack)
{
    switch (Obd.Mode) {
    case 1:
        List = ControllerDtcList.data();
        Size = ControllerDtcCount;
        if (WriteBack != nullptr)
            *WriteBack = TDtcWriteBack(this, &TSterownik::WriteBackControllerDtcList);
        return true;
    case 2:
        List = ModuleDtcList.data();
        Size = ModuleDtcCount;
        if (WriteBack != nullptr)
            *WriteBack = TDtcWriteBack(this, &TSterownik::WriteBackModuleDtcList);
        return true;
    default:
        return false;
    }
}

void TSterownik::NormalizeDtcLists(std::int32_t Limit)
{
    NormalizeDtcList(ControllerDtcList.data(), ControllerDtcCount, Limit);
    NormalizeDtcList(ModuleDtcList.data(), ModuleDtcCount, Limit);
}

void TSterownik::NormalizeDtcList(std::int16_t* List, std::int32_t N, std::int32_t Limit)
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

std::int32_t TSterownik::SpecialDtcCodeCount() const
{
    // Firmware that accepts the mode codes -1 and -2 in place of a list.
    constexpr std::int32_t ModeCodes = 2;
    if (Obd.Mode == 1)
        return FIdentified && HasFeature(68, 18, 10, 15) ? ModeCodes : 0;
    if (Obd.Mode == 2)
        return FObdModulePresent && ObdModuleAtLeast(16, 20, 7, 29) ? ModeCodes : 0;
    return 0;
}

bool TSterownik::IsSpecialDtcCode(std::int32_t Code) const
{
    const std::int32_t count = SpecialDtcCodeCount();
    return count != 0 && Code < 0 && Code >= -count;
}

void TSterownik::WriteBackDtcList(std::int16_t* List, std::int32_t N, std::uint8_t* Stored)
{
    // With a mode word the stored words are the mode and N - 1 codes; a code
    // left in the last slot is not stored, so the list drops it too.
    const bool hasMode = List[0] != 0;
    DtcList::RemoveEmptyDtcEntries(List + 1, N, hasMode ? N - 1 : N);
    const std::int16_t* first = hasMode ? List : List + 1;
    for (std::int32_t i = 0; i < N; ++i)
        qToLittleEndian(first[i], Stored + 2 * i);
    if (hasMode)
        List[N] = 0;
}

void TSterownik::WriteBackControllerDtcList()
{
    WriteBackDtcList(ControllerDtcList.data(), ControllerDtcCount, Settings.data() + DtcListAddress);
    WriteSettingsRange(DtcListAddress, 2 * ControllerDtcCount);
}

void TSterownik::WriteBackModuleDtcList()
{
    WriteBackDtcList(ModuleDtcList.data(), ModuleDtcCount, ObdModuleSettings.data() + DtcListAddress);
    WriteObdModuleBytes(DtcListAddress, 2 * ModuleDtcCount);
}
