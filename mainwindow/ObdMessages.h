#pragma once
// The message boxes of the OBD page: a text of section 11 under the
// program's caption, over the window the user works in.
class TFrmGui;

namespace ObdMessages {

// OK and Cancel; true for OK.
bool Ask(TFrmGui& Gui, int Key, unsigned Icon);
void Tell(TFrmGui& Gui, int Key, unsigned Icon);

} // namespace ObdMessages
