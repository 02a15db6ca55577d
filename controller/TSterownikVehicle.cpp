// The vehicle information block (memory area 7) parsed into its record and
// written back, and the list of the OBD freeze frames the controller keeps.
#include "controller/TSterownik.h"

#include "controller/ByteRuns.h"
#include "foundation/CodePage1251.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t CR = 13;
constexpr unsigned BlockSize = 256;
constexpr unsigned TextRoom = BlockSize - 2;
// Together with the two mark bytes the text ends at byte 254 at the latest, so byte 255 stays zero
// and the text is still terminated when the block is parsed again.
constexpr unsigned TextLimit = 253;
constexpr std::uint8_t VehicleArea = 7;
constexpr std::uint8_t FreezeFrameAreaNumber = 1;

// Reads fields separated by CR one after another; the last takes the rest.
class TFieldReader {
public:
    explicit TFieldReader(QByteArray Text) : FText(std::move(Text)) {}
    QString Next()
    {
        const qsizetype end = FText.indexOf(char(CR), FAt);
        const qsizetype stop = end < 0 ? FText.size() : end;
        const QString field = CodePage1251::Decode(QByteArrayView(FText).sliced(FAt, stop - FAt));
        // Past the last CR the position moves to the end of the text, so further calls yield empty
        // fields and NextNumber() yields 0. A block with fewer fields than expected therefore
        // needs no special case.
        FAt = end < 0 ? FText.size() : end + 1;
        return field;
    }
    std::int32_t NextNumber() { return Number(Next()); }
    QString Rest() const { return CodePage1251::Decode(QByteArrayView(FText).sliced(FAt)); }
    static std::int32_t Number(const QString& Text) { return Text.toInt(); }

private:
    QByteArray FText;
    qsizetype FAt = 0;
};

} // namespace

void TSterownik::ParseVehicleInfo()
{
    ParseVehicleInfo(VehicleInfo, VehicleBlock.data());
}

void TSterownik::ParseVehicleInfo(TInformacjeSamochod& Record, const std::uint8_t* Block)
{
    Record = TInformacjeSamochod();
    // A leading '$' marks a block that states its format in byte 1; without it the block is format
    // 0, plain text from byte 0. For a format other than 0 or 1 only this number is filled in and
    // the fields stay at their defaults.
    Record.Format = Block[0] == '$' ? Block[1] : 0;
    if (std::all_of(Block, Block + BlockSize, [](std::uint8_t b) { return b == 0 || b == CR; }))
        return;
    const auto* text = reinterpret_cast<const char*>(Block);
    // The length is bounded because a block may hold no zero byte at all; then all 256 bytes are
    // text.
    QByteArray string(text, static_cast<qsizetype>(strnlen(text, BlockSize)));
    if (Record.Format == 1) {
        TFieldReader fields(string.mid(2));
        Record.Vin = fields.Next();
        Record.Make = fields.Next();
        Record.Model = fields.Next();
        Record.EngineCode = fields.Next();
        Record.EnginePower = fields.NextNumber();
        Record.Displacement = fields.NextNumber();
        Record.Year = fields.NextNumber();
        Record.Mileage = fields.NextNumber();
        Record.ReducerMaker = fields.Next();
        Record.ReducerModel = fields.Rest();
    } else if (Record.Format == 0) {
        TFieldReader fields(string);
        Record.Vin = fields.Next();
        Record.Make = fields.Next();
        Record.Model = fields.Next();
        Record.EngineCode = fields.Next();
        Record.Displacement = fields.NextNumber();
        Record.EnginePower = fields.NextNumber();
        Record.Year = fields.NextNumber();
        Record.ReducerModel = fields.Next();
        Record.Mileage = TFieldReader::Number(fields.Rest());
    }
}

bool TSterownik::WriteVehicleInfo()
{
    // Stage 10 is reached by a boot loader or a lone OBD module too; the
    // block goes only to a controller running its firmware.
    if (FConnectStage != 10 || !FIdentified || ActiveBlock.IsBootLoader())
        return false;
    const TInformacjeSamochod& r = VehicleInfo;
    const QStringList fields
        = { r.Vin, r.Make, r.Model, r.EngineCode, QString::number(r.EnginePower), QString::number(r.Displacement),
              QString::number(r.Year), QString::number(r.Mileage), r.ReducerMaker, r.ReducerModel };
    const QByteArray text = CodePage1251::Encode(fields.join(QChar(CR))).left(TextLimit);
    // Clearing first makes the bytes after the new text zero, so nothing of a longer earlier text
    // is left behind the new one.
    VehicleBlock.fill(0);
    VehicleBlock[0] = '$';
    // The block is written as format 1 even if it was read as format 0, so the field order above
    // must match the format 1 branch of ParseVehicleInfo().
    VehicleBlock[1] = 1;
    std::memcpy(VehicleBlock.data() + 2, text.constData(), std::min<std::size_t>(text.size(), TextRoom));
    return WriteBlock(VehicleArea, VehicleBlock.data(), BlockSize, BlockSize, BlockSize, 0);
}

bool TSterownik::CanStoreVehicleText(const QString& Text)
{
    return CodePage1251::CanEncode(Text);
}

void TSterownik::RebuildFreezeFrameList()
{
    FreezeFrames.clear();
    // Walks the area in whole slots; a remainder shorter than one frame is ignored. Slots filled
    // with 0xFF are empty and skipped, so a position in the list need not be the slot number.
    for (unsigned at = 0; at + ECUFreezeFrame1_t_::Size <= FreezeFrameArea.size(); at += ECUFreezeFrame1_t_::Size) {
        const std::uint8_t* slot = FreezeFrameArea.data() + at;
        if (ByteRuns::IsFilledWith(slot, ECUFreezeFrame1_t_::Size, 0xFF))
            continue;
        ECUFreezeFrame1_t_ frame;
        std::copy_n(slot, ECUFreezeFrame1_t_::Size, frame.Bytes.begin());
        FreezeFrames.push_back(frame);
    }
}

bool TSterownik::RequestFreezeFrames()
{
    // Slots that no reply overwrites stay 0xFF and are passed over by RebuildFreezeFrameList().
    // The list itself keeps its old frames until that is called.
    FreezeFrameArea.fill(0xFF);
    return SendRequest(FreezeFrameAreaNumber, 0);
}
