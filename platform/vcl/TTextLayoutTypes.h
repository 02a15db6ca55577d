#pragma once

// How a control places and shows its text, and the border it asks for.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
enum TFormBorderStyle { bsNone, bsSingle };
