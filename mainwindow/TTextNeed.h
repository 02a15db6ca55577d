#pragma once
#include <QSize>

class TWrapperControl;

// What a control's text needs, as the style measures it: a single-line
// field, or a list's field, its text within the frame and the rest the style
// draws around it; any other control what its own size hint says.
namespace TTextNeed {

QSize Of(const TWrapperControl& Control);

} // namespace TTextNeed
