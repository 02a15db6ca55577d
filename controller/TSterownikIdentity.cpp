// The active identification block with the texts and injection-time scales
// derived from it, the model name, and the controller's error lists built
// from its error reply.
#include "controller/TSterownik.h"

#include <algorithm>
#include <cstring>

namespace {

using Block = TIdentyfikacjaSterownika;

constexpr unsigned BootOptionOffset = 42;
constexpr std::uint8_t NoBootOption = 0;
// Limits the evaluated error codes to 6 * 8 = 48, numbered 0 to 47.
constexpr unsigned MaximumBitmapBytes = 6;
constexpr std::uint32_t CountedFrom = 4;
constexpr std::uint8_t NoValue = 255;
// Negative, so it cannot collide with a code taken from the bitmap.
constexpr std::int32_t ServiceDueCode = -1;
// Live values 13 to 28: the petrol (odd) and gas (even) injection times of
// cylinders 1 to 8, scaled by the block's time factors.
constexpr int FirstInjectionTime = 13, LastInjectionTime = 28;

std::uint8_t InjectionTimeFactor(const Block& Info, int Value)
{
    return Info[Value % 2 != 0 ? Block::PetrolTimeFactor : Block::GasTimeFactor];
}

QString InjectionTimeFormat(std::uint8_t Factor)
{
    // The factor is in thousandths. From 100 up one raw step is at least 0.1, so one decimal is
    // enough; a factor of 10 gives steps of 0.01 and needs two.
    return Factor > 99 ? QStringLiteral("##0.0") : QStringLiteral("##0.00");
}

// Model designations by type letter; an empty entry is shown as "v.<letter>".
// clang-format off
constexpr const char* ModelDesignations[43] = {
    "", "VS-1", "VS-2", "VS-3", "VS-4", "VS-5", "VS-6", "VS-7", "VS-8", "VS-9", "VS-10", "VS-11", "VS-12",
    "VS-13", "VS-14", "VS-15", "VS-16", "VS-17", "VS-18", "VS-19", "VS-20", "VS-21", "VS-22", "VS-23", "VS-24",
    "VS-25", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "VS-PT", "VS-STAR",
};
// clang-format on

// Product lines by firm code.
constexpr const char* ProductLines[10] = { "", "Pelm", "Vusk", "", "", "", "Vusk Pro", "", "", "" };

// Designations some firms give to some type letters, and the firm whose
// names all carry a prefix word.
struct TFirmDesignation {
    std::uint8_t Firm;
    std::uint8_t Letter;
    const char* Name;
};
// clang-format off
constexpr TFirmDesignation FirmDesignations[] = {
    { 2, 1, "PX-1" }, { 2, 2, "PX-2" }, { 4, 5, "Nova" }, { 5, 41, "NX-PT" },
};
// clang-format on
constexpr std::uint8_t PrefixedFirm = 3;
constexpr const char* FirmPrefix = "Auto";

} // namespace

// Copies the selected controller's block, so later changes to the first or second block do not
// show until this runs again. The quiet form stops after the copy and leaves texts, formats and
// visibility as they were.
void TSterownik::SetActiveInfoBlock(bool Quiet)
{
    ActiveBlock = FSelectedController == 2 ? SecondBlock : FirstBlock;
    if (Quiet)
        return;
    FBootOptionByte = ActiveBlock.IsBootLoader() ? ActiveBlock[BootOptionOffset] : NoBootOption;
    const char* identity = reinterpret_cast<const char*>(ActiveBlock.Data() + Block::Identity);
    // The identity may fill its field without a terminating zero, so the search for its end is
    // bounded by the field length.
    FIdentityText = QString::fromLatin1(identity, qstrnlen(identity, Block::IdentityLength));
    FVersionText = QStringLiteral("%1.%2").arg(ActiveBlock[Block::Version]).arg(ActiveBlock[Block::InjectorOutputs]);
    if (ActiveBlock[Block::Kind] == 0) {
        FVersionText += QStringLiteral(".%1").arg(ActiveBlock[Block::HardwareNumber]);
        if (ActiveBlock[Block::Variant] != 0)
            FVersionText += QStringLiteral(".%1").arg(ActiveBlock[Block::Variant]);
    }
    // Reads the output and input counts of the active block, so it must come after the copy.
    UpdateLiveValueVisibility();
    if (ActiveBlock[Block::Kind] == 0) {
        for (int n = FirstInjectionTime; n <= LastInjectionTime; ++n)
            LiveValues[n].Format = InjectionTimeFormat(InjectionTimeFactor(ActiveBlock, n));
        FRefreshFlags = 1;
        NotifyOwner(ceActiveBlockSet, 0, 0);
    }
    FMaps.SetMapMaximum(0);
}

// Sets the scale together with the format, so that the number of decimals matches the step size.
// It has to run after the active block is set, because the factors come from there.
void TSterownik::ApplyInjectionTimeScales()
{
    for (int n = FirstInjectionTime; n <= LastInjectionTime; ++n) {
        const std::uint8_t factor = InjectionTimeFactor(ActiveBlock, n);
        LiveValues[n].Scale = factor * 0.001;
        LiveValues[n].Format = InjectionTimeFormat(factor);
    }
}

QString TSterownik::ModelName(const TIdentyfikacjaSterownika& Info)
{
    const std::uint8_t letter = Info[Block::TypeLetter];
    const std::uint8_t firm = Info[Block::FirmCode];
    // The size test comes before the lookup, as the letter is a raw byte and can exceed the table.
    // Letter 30 has an empty entry and becomes "v.30".
    QString name = letter < std::size(ModelDesignations) && *ModelDesignations[letter]
        ? QString::fromLatin1(ModelDesignations[letter])
        : QStringLiteral("v.%1").arg(letter);
    // A match on both firm and letter replaces the general designation. This must precede the
    // prefixes, which would otherwise be lost: firm 5 with letter 41 gives "NX-PT" instead of
    // "VS-PT", and firm 3 with letter 4 gives "Auto VS-4".
    for (const auto& designation : FirmDesignations)
        if (designation.Firm == firm && designation.Letter == letter)
            name = QString::fromLatin1(designation.Name);
    if (firm == PrefixedFirm)
        name = QString::fromLatin1(FirmPrefix) + QLatin1Char(' ') + name;
    if (firm < std::size(ProductLines) && *ProductLines[firm])
        name = QString::fromLatin1(ProductLines[firm]) + QLatin1Char(' ') + name;
    return name;
}

void TSterownik::AddError(std::int32_t Code, std::uint32_t Value, bool Active)
{
    const TBladSterownika error{ Code, Value };
    // Errors of cylinders beyond the controller's outputs are dropped from both lists.
    if (error.Cylinder() >= static_cast<int>(ActiveBlock[Block::InjectorOutputs]))
        return;
    if (Active)
        ControllerErrors.push_back(error);
    // Independent of the active flag: an error can enter both lists, one or neither. An inactive
    // one with value 4 is only counted.
    if (Value >= CountedFrom)
        CountedControllerErrors.push_back(error);
}

void TSterownik::ParseErrorLists(const std::uint8_t* Data, std::uint32_t Length)
{
    // A null reply is treated as an empty one: the stored data becomes zero and both lists are
    // cleared.
    if (Data == nullptr)
        Length = 0;
    // Through a copy: the data may be the stored reply itself (the service
    // reminder parses it again).
    decltype(ErrorData) copy{};
    if (Length != 0)
        std::memcpy(copy.data(), Data, std::min<std::size_t>(Length, copy.size()));
    // Bytes the reply does not fill are zero, so nothing of a longer earlier reply remains.
    ErrorData = copy;
    ControllerErrors.clear();
    CountedControllerErrors.clear();
    if (Length > 3) {
        // Byte 2 holds the bitmap length, the bitmap follows from byte 3, then a count and the
        // values. Each length is cut to what was received. With 10 bytes and a bitmap of 2, the
        // count is byte 5 and at most 4 values start at byte 6.
        const std::uint32_t bitmapLength = std::min<std::uint32_t>(Length - 3, Data[2]);
        const std::uint8_t* bitmap = Data + 3;
        const std::uint32_t rest = Length - 3 - bitmapLength;
        // Fewer than two remaining bytes cannot hold a count and a value, so the count byte is not
        // read then.
        const std::uint32_t valueCount = rest >= 2 ? std::min<std::uint32_t>(rest - 1, Data[3 + bitmapLength]) : 0;
        const std::uint8_t* values = Data + 4 + bitmapLength;
        // Only the evaluation is capped; the position of the values above still uses the full
        // bitmap length.
        const std::uint32_t codes = 8 * std::min(bitmapLength, MaximumBitmapBytes);
        for (std::uint32_t code = 0; code < codes; ++code) {
            // Codes without a transmitted value get 0, as do those marked 255, which would
            // otherwise pass as a high count. Code 10 is bit 2 of bitmap byte 1.
            const std::uint8_t raw = code < valueCount ? values[code] : 0;
            AddError(static_cast<std::int32_t>(code), raw == NoValue ? 0 : raw, bitmap[code / 8] >> (code % 8) & 1);
        }
    }
    // Added after the clearing above and even without a reply, so a due service is listed on its
    // own too. It bypasses the cylinder filter and does not enter the counted list.
    if (IsServiceReminderOn() && IsServiceDue())
        ControllerErrors.push_back({ ServiceDueCode, 0 });
}
