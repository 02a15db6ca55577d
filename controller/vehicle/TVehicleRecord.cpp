// The vehicle information block (memory area 7) parsed into its record and
// written back, and the list of the OBD freeze frames the controller keeps.
#include "controller/vehicle/TVehicleRecord.h"

#include "controller/TControllerImages.h"
#include "controller/TNamedWrite.h"
#include "controller/vehicle/TVehicleHost.h"

#include "controller/ByteRuns.h"
#include "foundation/CodePage1251.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t CR = 13;
constexpr unsigned BlockSize = 256;
// The first two bytes of the block hold the '$' mark and the format number.
constexpr unsigned TextRoom = BlockSize - 2;
// One byte less than the room: 2 + 253 leaves the last byte of the block zero, so a written text
// is terminated even at full length.
constexpr unsigned TextLimit = 253;
constexpr std::uint8_t VehicleArea = 7;
constexpr std::uint8_t FreezeFrameAreaNumber = 1;

// Reads fields separated by CR one after another; the last takes the rest.
class TFieldReader {
public:
    explicit TFieldReader(QByteArray Text) : FText(std::move(Text)) {}
    QString Next()
    {
        // Without a further CR the field runs to the end and FAt stops there, so later calls
        // return empty texts instead of reading past the data.
        const qsizetype end = FText.indexOf(char(CR), FAt);
        const qsizetype stop = end < 0 ? FText.size() : end;
        const QString field = CodePage1251::Decode(QByteArrayView(FText).sliced(FAt, stop - FAt));
        FAt = end < 0 ? FText.size() : end + 1;
        return field;
    }
    std::int32_t NextNumber() { return Number(Next()); }
    QString Rest() const { return CodePage1251::Decode(QByteArrayView(FText).sliced(FAt)); }
    // A text that is empty or not a whole number gives 0.
    static std::int32_t Number(const QString& Text) { return Text.toInt(); }

private:
    QByteArray FText;
    qsizetype FAt = 0;
};

} // namespace

TVehicleRecord::TVehicleRecord(TVehicleHost& Host, TControllerImages& Images) : FHost(Host), FImages(Images)
{
}

void TVehicleRecord::ParseVehicleInfo()
{
    ParseVehicleInfo(VehicleInfo, FImages.VehicleBlock.data());
}

void TVehicleRecord::ParseVehicleInfo(TInformacjeSamochod& Record, const std::uint8_t* Block)
{
    // Clearing the record first keeps fields of an earlier block from surviving when the new one
    // is blank or shorter.
    Record = TInformacjeSamochod();
    // A block without the leading '$' is read as format 0. For a format other than 0 and 1 only
    // this number is set and the fields stay empty.
    Record.Format = Block[0] == '$' ? Block[1] : 0;
    if (std::all_of(Block, Block + BlockSize, [](std::uint8_t b) { return b == 0 || b == CR; }))
        return;
    const auto* text = reinterpret_cast<const char*>(Block);
    // The length is bounded because a block filled to its last byte has no terminating zero.
    QByteArray string(text, static_cast<qsizetype>(strnlen(text, BlockSize)));
    if (Record.Format == 1) {
        TFieldReader fields(string.mid(2));
        Record.Vin = fields.Next();
        Record.Make = fields.Next();
        Record.Model = fields.Next();
        Record.EngineCode = fields.Next();
        // Format 1 stores power before displacement and format 0 the other way round, so the two
        // field lists cannot be merged.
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
        // In format 0 the mileage is last and has no ReducerMaker before it; it takes the
        // remaining text, which gives 0 if anything but a number follows.
        Record.Mileage = TFieldReader::Number(fields.Rest());
    }
}

bool TVehicleRecord::WriteVehicleInfo(const TWriteName& Name)
{
    const TNamedWrite write(FHost.WriteNaming(), Name);
    // Both checks come before the image is touched, so a refused write leaves VehicleBlock as it
    // was.
    if (!write.CanSend() || !FHost.IsFirmwareConnected())
        return false;
    const TInformacjeSamochod& r = VehicleInfo;
    // The order must match the format 1 branch of ParseVehicleInfo(), since fields are told apart
    // by position alone.
    const QStringList fields
        = { r.Vin, r.Make, r.Model, r.EngineCode, QString::number(r.EnginePower), QString::number(r.Displacement),
              QString::number(r.Year), QString::number(r.Mileage), r.ReducerMaker, r.ReducerModel };
    // The limit counts encoded bytes, and the cut falls on the end of the joined text, so the last
    // fields lose characters first.
    const QByteArray text = CodePage1251::Encode(fields.join(QChar(CR))).left(TextLimit);
    auto& block = FImages.VehicleBlock;
    // Zeroing the whole block removes the tail of a longer earlier text, which would otherwise be
    // read back as part of the last field.
    block.fill(0);
    block[0] = '$';
    block[1] = 1;
    std::memcpy(block.data() + 2, text.constData(), std::min<std::size_t>(text.size(), TextRoom));
    return FHost.WriteBlock(VehicleArea, block.data(), BlockSize, BlockSize, BlockSize, 0);
}

bool TVehicleRecord::CanStoreVehicleText(const QString& Text)
{
    return CodePage1251::CanEncode(Text);
}

void TVehicleRecord::RebuildFreezeFrameList()
{
    FreezeFrames.clear();
    const auto& area = FImages.FreezeFrameArea;
    // Only whole slots are visited; leftover bytes shorter than one frame are ignored.
    for (unsigned at = 0; at + ECUFreezeFrame1_t_::Size <= area.size(); at += ECUFreezeFrame1_t_::Size) {
        const std::uint8_t* slot = area.data() + at;
        // A slot of nothing but 0xFF holds no frame. Skipping it means an index in FreezeFrames
        // need not equal the slot number.
        if (ByteRuns::IsFilledWith(slot, ECUFreezeFrame1_t_::Size, 0xFF))
            continue;
        ECUFreezeFrame1_t_ frame;
        std::copy_n(slot, ECUFreezeFrame1_t_::Size, frame.Bytes.begin());
        FreezeFrames.push_back(frame);
    }
}

bool TVehicleRecord::RequestFreezeFrames()
{
    // Presetting the area to the empty pattern keeps frames of an earlier read from passing as new
    // ones where no data arrives. FreezeFrames itself changes only at the next
    // RebuildFreezeFrameList().
    FImages.FreezeFrameArea.fill(0xFF);
    return FHost.SendRequest(FreezeFrameAreaNumber, 0);
}
