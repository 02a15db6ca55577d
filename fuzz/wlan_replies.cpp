// The readers of a WLAN module's field replies on arbitrary bytes: no fault,
// at most eight configuration fields, and one network per name and value.
#include "link/WlanReplies.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TMorvConnectConfig config;
    const WlanReplies::TConfigRead read = WlanReplies::ReadConfig(reply, config);
    if (read.Fields > WlanReplies::ConfigFields)
        std::abort();
    const std::size_t fields = WlanReplies::Fields(reply, WlanReplies::FieldOffset, 0).size();
    if (WlanReplies::ReadNetworkList(reply).size() != fields / 2)
        std::abort();
    WlanReplies::ToInt(reply, 0);
    return 0;
}
