#pragma once
#include "platform/vcl/TClosure.h"

class TObject;

// What a scroll step is: a line or page either way, a position reached by
// tracking, or the end of a gesture.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// A scroll step; the handler may change the position it leads to.
using TScrollEvent = TClosure<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;
