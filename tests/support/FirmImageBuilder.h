#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Builds firmware images of the three device kinds that pass every check, so
// tests, the simulated boot loader and the fuzz corpus start from sound images
// and spoil exactly what they mean to.
namespace FirmImageBuilder {

struct TBuildTime {
    quint8 Month = 6;
    quint8 Day = 15;
    quint8 Hour = 12;
    quint8 Minute = 30;
    quint8 Second = 45;
};

// Header offsets shared by controller and OBD-module images.
constexpr int BrandIndexOffset = 20;
constexpr int BuildTimeOffset = 23; // month, day, hour, minute, second
constexpr int CheckValueOffset = 28;

// A controller image around `plain`, the unscrambled payload in whole 256-byte
// blocks: its last 16 bytes receive the brand index, build time and check
// value and are copied into the header, then the payload is scrambled with
// the record of `imageType`.
QByteArray ControllerImage(QByteArray plain, quint8 imageType, quint8 brandIndex,
    QByteArrayView mark = "@PELM Img File ", TBuildTime time = {});

// A controller image of `blocks` sample blocks whose descriptor (header
// offsets 16..27) names the configuration bits, the device, the version
// number and the build time (year from 2000 first).
QByteArray ControllerImageFor(quint32 device, quint8 version, quint8 configuration, quint8 year, TBuildTime time,
    int blocks = 4);
// The same around `plain`, the unscrambled payload in whole 256-byte blocks.
QByteArray ControllerImageFor(quint32 device, quint8 version, quint8 configuration, quint8 year, TBuildTime time,
    QByteArray plain);

// Scrambles whole blocks of `plain` with the record of header byte 15; the
// inverse of the program's descrambling.
QByteArray Scramble(QByteArrayView header, QByteArrayView plain);

// A payload of `blocks` blocks of varied bytes.
QByteArray SamplePayload(int blocks);

// An OBD-module image with the data its header announces.
QByteArray ObdModuleImage(quint8 blockMode, quint16 blockSize, quint8 blockCount, TBuildTime time = {});

// A switch-panel image of `length` bytes (at least 75) with its digest at the end.
QByteArray SwitchImage(qsizetype length, QByteArrayView version = QByteArrayView("1.00\0\0\0\0\0\0", 10));

// Recomputes the digest at the end of a switch-panel image after an edit.
void ResignSwitchImage(QByteArray& image);

// Writes one valid image of each kind into `folder`: the fuzzer's seeds.
void WriteSeedCorpus(const QString& folder);

} // namespace FirmImageBuilder
