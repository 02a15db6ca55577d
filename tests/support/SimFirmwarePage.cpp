/*
 * Builds firmware images that carry a chosen device identifier, and fills the model's upload state
 * from such an image. The identifier is written at ImageIdOffset and read back from there when an
 * upload is prepared, so both steps must agree on place and byte order.
 */
#include "tests/support/SimFirmwarePage.h"

#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/MorvPacketReply1_t_.h"
#include "tests/support/FirmImageBuilder.h"

#include <QtEndian>

namespace SimFirmwarePage {

namespace {

constexpr std::uint8_t ObdBlockModeOffset = 31;

// Image is taken by value, so the caller's bytes stay as they were. Four bytes are written from
// offset 17, so it must hold at least 21.
QByteArray WithIdentifier(QByteArray Image, std::uint32_t Identifier)
{
    qToLittleEndian(Identifier, Image.data() + ImageIdOffset);
    return Image;
}

TMorvPacketsMsg Awaiting(std::uint8_t Type, std::uint8_t Context, std::uint8_t Message)
{
    TMorvPacketsMsg awaited;
    awaited.Type = MorvPacketHeader1_t_::ProtocolIndex;
    static_cast<MorvPacketReply1_t_&>(awaited.Reply).Initialize(Type, 0, Context, Message);
    return awaited;
}

std::uint32_t Identifier(const QByteArray& Image)
{
    return qFromLittleEndian<std::uint32_t>(Image.constData() + ImageIdOffset);
}

} // namespace

QByteArray ControllerImage(int Blocks, std::uint32_t Identifier)
{
    return WithIdentifier(FirmImageBuilder::ControllerImage(FirmImageBuilder::SamplePayload(Blocks), 1, 0), Identifier);
}

QByteArray ObdModuleImage(int Blocks, std::uint32_t Identifier)
{
    // The count is cast to one byte, so 255 is the largest that keeps its value.
    return WithIdentifier(FirmImageBuilder::ObdModuleImage(1, 0, static_cast<quint8>(Blocks)), Identifier);
}

void PrepareControllerUpload(TSterownik& Model, const QByteArray& Image)
{
    const auto payload = static_cast<std::uint32_t>(MorvDeviceDef::FirmImagePayloadSize(Image.size()));
    Model.Upload().Prepare(Image, ImageHead, payload + ImageHead, MorvDeviceDef::FirmImageBlockSize, Identifier(Image),
        Awaiting(1, 0, 0));
}

void PrepareObdModuleUpload(TSterownik& Model, const QByteArray& Image)
{
    const std::uint32_t size = MorvDeviceDef::ObdModuleImageDataSize(Image, Image.size());
    // The block size depends on the image here, unlike the fixed one of a controller upload, so
    // the image must reach past ObdBlockModeOffset.
    const std::uint32_t blockSize
        = MorvDeviceDef::ObdModuleImageBlockSize(Image, static_cast<std::uint8_t>(Image[ObdBlockModeOffset]));
    Model.Upload().Prepare(Image, ImageHead, size + ImageHead, blockSize, Identifier(Image), Awaiting(4, 6, 241));
}

} // namespace SimFirmwarePage
