#pragma once
#include "link/TMorvConnectConfig.h"
#include "link/TNetworkAddress.h"
#include "link/TWLANItem.h"

#include <cstdint>
#include <vector>

// One module heard on the network: where it is, when it was last heard from
// (millisecond tick count), its configuration and the networks it sees.
struct TMorvConnectStatus : TNetworkAddress {
    std::uint32_t LastSeen = 0;
    TMorvConnectConfig Config;
    std::vector<TWLANItem> Networks;

    TMorvConnectStatus() = default;
    TMorvConnectStatus(const QString& AAddress, const QString& AHost, TIdIPVersion Version, std::uint32_t ALastSeen)
        : TNetworkAddress(AAddress, AHost, Version)
        , LastSeen(ALastSeen)
    {
    }
};
