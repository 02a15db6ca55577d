#pragma once
#include <QString>

// The one password of every settings and recording archive: 32 printable
// characters, kept in the program only scrambled and built when needed.
// It must never change, or no archive written before opens again.
QString ArchivePassword();
