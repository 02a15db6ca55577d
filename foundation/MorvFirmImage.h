#pragma once
#include "foundation/MorvProgKey1.h"

#include <QByteArrayView>

#include <span>

// Firmware images of the three devices the program updates: the controller,
// the OBD module and the switch panel. Each kind is recognised by its header;
// controller images are stored scrambled and carry their own check value.
//
// The header tests take the bytes at hand (a whole image, or just its head)
// together with the image file's true length, and read nothing beyond the
// bytes they are given: too few bytes fail the test.
namespace MorvDeviceDef {

constexpr qsizetype FirmImageHeaderSize = 32;
constexpr qsizetype FirmImageBlockSize = 256;
constexpr qsizetype SwitchImageDigestSize = 16;

// The OBD module's kind mark, 14 bytes.
bool IsFirmMark2(QByteArrayView mark);
// The switch panel's kind mark with one of its version fields, 16 bytes.
bool IsFirmMark3(QByteArrayView mark);

// Bytes of a controller image's payload: whole 256-byte blocks after the
// header, cut down to k x 64 KiB - 8 KiB when the image reaches that size.
qint64 FirmImagePayloadSize(qint64 fileLength);

bool IsFirmImageHeaderValid(QByteArrayView header, qint64 fileLength);

quint32 ObdModuleImageBlockSize(QByteArrayView header, quint8 blockMode);
// Bytes of data the header announces; 0 when the file does not hold them.
quint32 ObdModuleImageDataSize(QByteArrayView header, qint64 fileLength);
bool IsObdModuleImageHeaderValid(QByteArrayView header, qint64 fileLength);

bool IsSwitchImageHeaderValid(QByteArrayView header, qint64 fileLength);
// The MD5 digest at the end of a switch-panel image matches the bytes before it.
bool CheckSwitchImageDigest(QByteArrayView image);

// The descrambling record of an image type (header byte 15).
const MorvProgKey1_t_& GetProgKeyRecord(quint8 imageType);

// Unscrambles the whole blocks of a controller image's payload that fit into
// `plain` and lie within the image; returns the number of bytes written.
qsizetype DescrambleFirmImage(QByteArrayView image, std::span<quint8> plain);

// Unscrambles a whole controller image and verifies it against its header.
// The computed check value goes to `checkValue` once the payload was read.
bool CheckFirmImage(QByteArrayView image, quint32* checkValue = nullptr);

} // namespace MorvDeviceDef
