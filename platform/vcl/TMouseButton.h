#pragma once

enum TMouseButton { mbLeft, mbRight, mbMiddle };
