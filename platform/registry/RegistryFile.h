#pragma once
// The options file: a registry export in text form, UTF-8.
//
//   PELM-VUSK Registry 1
//
//   [HKEY_CURRENT_USER\Software\PELM\PELM-VUSK]
//   "0"=dword:00000003
//   "12"="C:\\Users\\..."
//   "28"=hex:00,00,00,00,00,00,04,40
//   "W00101"=hex(b):01,00,00,00,00,00,00,00
//   @="default value of the key"
//
//   ;END
//
// Strings are quoted with \\ and \" as the only escapes; a REG_SZ whose bytes
// are not a plain terminated text, and every other type, is written as hex
// bytes so that each value comes back byte for byte. The closing ";END" line
// tells a complete file from a cut one.

#include "platform/registry/TRegistryHive.h"

#include <QByteArray>
#include <QString>

namespace RegistryFile {

// Fills the hive from the file's text. On any fault returns false with the
// line and the reason in error; the hive is then left as it was.
bool Parse(const QByteArray& text, TRegistryHive& hive, QString& error);

// What a file that does not parse still tells: every value line that reads,
// under the key line above it. Other lines are passed by, and so are the
// values below a key line that does not read; of a value named twice the
// first counts.
TRegistryHive Readable(const QByteArray& Bytes);

QByteArray Format(const TRegistryHive& hive);

} // namespace RegistryFile
