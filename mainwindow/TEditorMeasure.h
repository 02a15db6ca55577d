#pragma once
#include "platform/vcl/TDrawTextLayout.h"

class QFont;
class TWinControl;

namespace Vcl::Morvctrls {
class TKontrolkaNastaw;
}

// What a setting editor needs in a font: the room of its value part, the
// lines its caption wraps into, the height of a row of editors. The settings
// grids and the wizard's pages choose their fonts by these measures.
namespace TEditorMeasure {

// Below the form's own font height nothing is gained by shrinking.
constexpr int SmallestFontHeight = 11;
constexpr int SmallestRowHeight = 28;

// The row height of an editor grid with captions of Lines lines in Font.
int RowHeight(const QFont& Font, int Lines);
// What an editor's value part needs in Font: its list's longest item, bold
// as the list draws it, and the details button; 0 without a list.
int ValueWidth(const Vcl::Morvctrls::TKontrolkaNastaw& Editor, const QFont& Font);
// An editor's caption as it wraps when the editor is Width pixels wide.
TDrawTextLayout Caption(const Vcl::Morvctrls::TKontrolkaNastaw& Editor, const QFont& Font, int Width);
// The most lines a caption of the editors under Holder wraps into in Font,
// each editor Width pixels wide.
int CaptionLines(const TWinControl& Holder, const QFont& Font, int Width);
// True when the caption, in two lines at most, and the list texts of an
// editor Width pixels wide fit it in Font.
bool FitsTwoLines(const Vcl::Morvctrls::TKontrolkaNastaw& Editor, const QFont& Font, int Width);
// The narrowest a column of editors may be in Font: each editor's caption
// wraps no word and its value part gets what it needs.
int ColumnNeed(const TWinControl& Column, const QFont& Font);

} // namespace TEditorMeasure
