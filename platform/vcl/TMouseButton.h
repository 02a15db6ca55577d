#pragma once

// A mouse button; the extra buttons come as the values 3 and 4.
enum TMouseButton : unsigned char { mbLeft, mbRight, mbMiddle };
