#pragma once
#include <QImage>

// The flags of the language menu, 16 x 16, one per language id 1 to 18; the
// program draws those of the languages it embeds, the others stay clear.
namespace TFlagPictures {

constexpr int Size = 16;
constexpr int FirstId = 1, LastId = 18;
QImage Picture(int LanguageId);

} // namespace TFlagPictures
