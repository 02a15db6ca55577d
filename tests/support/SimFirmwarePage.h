#pragma once
// What the firmware page does before it asks a device for its boot loader,
// for tests and benchmarks that upload without the page: images meant for a
// given device, and the transfer state written into the controller model.
#include "foundation/MorvFirmImage.h"

#include <QByteArray>

#include <cstdint>

class TSterownik;

namespace SimFirmwarePage {

constexpr int ImageHead = MorvDeviceDef::FirmImageHeaderSize;
constexpr int ImageIdOffset = 17;

// A controller image of Blocks 256-byte blocks for the device Identifier.
QByteArray ControllerImage(int Blocks, std::uint32_t Identifier);
// An OBD-module image of Blocks 256-byte blocks for the device Identifier.
QByteArray ObdModuleImage(int Blocks, std::uint32_t Identifier);

// The transfer state of a controller upload: 256-byte blocks after the
// head, awaiting the controller's identification.
void PrepareControllerUpload(TSterownik& Model, const QByteArray& Image);
// The transfer state of an OBD-module upload, awaiting the module's answer
// to a new session.
void PrepareObdModuleUpload(TSterownik& Model, const QByteArray& Image);

} // namespace SimFirmwarePage
