// Feeds arbitrary OBD replies of both access ways, and arbitrary status
// frames, to the controller model: it must stay within each reply's bytes and
// keep every PID descriptor its own size.
#include "controller/TSterownik.h"
#include "link/MorvPacketHeader1_t_.h"

#include <QCoreApplication>

#include <cstdlib>
#include <vector>

namespace {

// Input: byte 0 picks the way (bit 0) and the OBD mode (bits 1-2), byte 1
// the message; the rest is the reply's data.
constexpr std::uint8_t Messages[] = { 3, 4, 7, 10, 129, 133, 134, 135, 139 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_obd_replies";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static TSterownik model{ TControllerEventHandler() };
    static std::vector<unsigned> sizes = [] {
        std::vector<unsigned> s;
        for (const TPidObd& pid : model.Obd().Pids)
            s.push_back(pid.DataSize());
        return s;
    }();

    if (size < 2 || size - 2 > MorvPacketHeader1_t_::DataLength_MAX)
        return 0;
    const std::uint8_t context = data[0] & 1 ? 6 : 5;
    model.Obd().SetMode((data[0] >> 1) & 3);
    const std::uint8_t message = Messages[data[1] % sizeof Messages];
    const auto length = static_cast<std::uint32_t>(size - 2);

    std::vector<std::uint8_t> packet(MorvPacketHeader1_t_::DataOffset + length);
    auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(packet.data());
    header->Initialize(context == 6 ? 4 : 1, context, message, static_cast<std::uint16_t>(length));
    std::copy(data + 2, data + size, header->Data());
    model.ProcessObdReply(packet.data(), static_cast<std::uint32_t>(packet.size()));
    model.Obd().HandleStatus(data + 2, length);

    for (std::size_t n = 0; n < sizes.size(); ++n)
        if (model.Obd().Pids[n].DataSize() != sizes[n] || model.Obd().Pids[n].Pid != static_cast<std::int32_t>(n))
            std::abort();
    for (const TBladObd& code : model.Obd().TroubleCodes)
        if (code.Code == 0 || (code.Kind != TBladObd::Stored && code.Kind != TBladObd::Pending))
            std::abort();
    model.Obd().ReadTroubleCodes();
    return 0;
}
