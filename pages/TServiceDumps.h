#pragma once
// The service window's hex dumps of recorded data, as text lines.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace TServiceDumps {

constexpr int RecordSize = 128;
// The first bytes of the OBD scanner's recording the dump shows.
constexpr std::uint32_t ScannerDumpBytes = 128000;

// The line of one 128-byte chart record: where its OBD item starts (byte 8 +
// byte 7 names the length byte), that byte, then the item's bytes in hex; no
// line when the record names no item inside it.
std::optional<QString> RecordLine(const std::uint8_t* Record);
// The count of lines the text asks for: 10 when it is no number, 0 for a
// negative one.
int LineCount(const QString& Text);
// The scanner's recording as "%02X " per byte, 128 bytes a line.
QStringList ScannerLines(const std::uint8_t* Bytes, std::uint32_t Length);

} // namespace TServiceDumps
