#pragma once
// The port chosen by the user and the port of the last good connection.
#include "controller/TConnectionParams.h"

struct TParametryPolaczenia {
    TConnectionParams Chosen;
    TConnectionParams LastConnected;
    std::int32_t Flag = 0;
};
