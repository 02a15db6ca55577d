#include "platform/d2xx/LibFtdiApi.h"
#include "platform/d2xx/TFtdiDevice.h"
#include "platform/serial/TSignal.h"

#include <array>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Win32;
using namespace D2xx;

namespace {

// No cable is attached on build machines: every call must fail with the
// driver's codes, never crash.
TEST(LibFtdiApi, WithoutACableEveryCallFailsWithTheDriverCodes)
{
    LibFtdiApi api;
    DWORD count = 99;
    const FT_STATUS listed = api.CreateDeviceInfoList(&count);
    EXPECT_TRUE((listed == FT_OK && count == 0) || listed == FT_OTHER_ERROR) << listed;

    FT_HANDLE plain = nullptr;
    EXPECT_EQ(api.Open(0, &plain), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(api.W32_CreateFile("FT4KX2AB", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING,
                  FT_OPEN_BY_SERIAL_NUMBER | FILE_FLAG_OVERLAPPED),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(api.W32_GetLastError(nullptr), ERROR_FILE_NOT_FOUND);

    // Handles that were never given out.
    const FT_HANDLE bogus = reinterpret_cast<FT_HANDLE>(0x1234);
    DWORD status = 0;
    EXPECT_FALSE(api.W32_GetCommModemStatus(bogus, &status));
    EXPECT_EQ(api.W32_GetLastError(bogus), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(api.W32_CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(api.Close(bogus), FT_INVALID_HANDLE);
    std::int32_t com = 0;
    EXPECT_EQ(api.GetComPortNumber(bogus, &com), FT_INVALID_HANDLE);
}

// A wire that delivers nothing by itself; the test plays the chip.
class QuietWire : public TFtdiWire {
public:
    void Start(TFtdiDevice&) override {}
    bool Send(const std::uint8_t*, std::uint32_t Size, std::uint32_t& Sent) override
    {
        Sent = Size;
        return true;
    }
    bool SetLine(const DCB&, bool) override { return true; }
    bool ModemStatus(std::uint32_t& Status) override
    {
        Status = 0;
        return true;
    }
    bool Purge(bool, bool) override { return true; }
    void Close() override {}
};

TEST(TFtdiDevice, ReadEndsByItsTimeOutsWithWhatArrived)
{
    TFtdiDevice device(std::make_unique<QuietWire>());
    TSignal done;
    std::uint8_t buffer[8] = {};
    const struct {
        COMMTIMEOUTS timeOuts;
        int arrive;
        bool atOnce;
        DWORD expected;
        // clang-format off
    } cases[] = {
        {{MAXDWORD, 0, 0, 0, 0}, 0, true, 0},         // return at once with what is there
        {{MAXDWORD, 0, 0, 0, 0}, 3, true, 3},
        {{0, 0, 0, 0, 0}, 8, true, 8},                // the buffer full
        {{0, 1, 20, 0, 0}, 3, false, 3},              // total time-out
        {{10, 0, 0, 0, 0}, 2, false, 2},              // gap after the last byte
        {{MAXDWORD, MAXDWORD, 50, 0, 0}, 1, true, 1}, // any byte ends it
    };
    // clang-format on
    for (const auto& c : cases) {
        ASSERT_TRUE(device.SetCommTimeouts(c.timeOuts));
        const std::uint8_t bytes[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        device.Received(bytes, std::size_t(c.arrive));
        OVERLAPPED overlapped{};
        overlapped.hEvent = &done;
        DWORD count = 0;
        const bool now = device.ReadFile(buffer, sizeof buffer, &count, &overlapped);
        EXPECT_EQ(now, c.atOnce);
        if (!now) {
            EXPECT_EQ(TFtdiDevice::LastError(), ERROR_IO_PENDING);
            EXPECT_TRUE(device.GetOverlappedResult(&overlapped, &count, true));
        }
        EXPECT_EQ(count, c.expected);
        EXPECT_EQ(TSignal::WaitAny(std::array{ &done }.data(), 1, 0), 0u) << "the done signal is set";
        device.PurgeComm(PURGE_RXCLEAR);
    }
}

// A read whose total time-out is too long for the clock waits without end
// instead of wrapping round to a time already past.
TEST(TFtdiDevice, ReadTimeOutTooLongForTheClockNeverEnds)
{
    TFtdiDevice device(std::make_unique<QuietWire>());
    ASSERT_TRUE(device.SetCommTimeouts({ 0, MAXDWORD, MAXDWORD, 0, 0 }));
    std::vector<std::uint8_t> buffer(4096);
    TSignal done;
    OVERLAPPED overlapped{};
    overlapped.hEvent = &done;
    DWORD count = 0;
    EXPECT_FALSE(device.ReadFile(buffer.data(), DWORD(buffer.size()), &count, &overlapped));
    EXPECT_EQ(TFtdiDevice::LastError(), ERROR_IO_PENDING);
    EXPECT_FALSE(device.GetOverlappedResult(&overlapped, &count, false)) << "still waiting";
    EXPECT_EQ(TFtdiDevice::LastError(), ERROR_IO_INCOMPLETE);
    device.PurgeComm(PURGE_RXABORT);
}

TEST(TFtdiDevice, LossEndsPendingWorkAndOverflowIsReported)
{
    TFtdiDevice device(std::make_unique<QuietWire>());
    ASSERT_TRUE(device.SetCommTimeouts({ 0, 0, 0, 0, 0 }));
    ASSERT_TRUE(device.SetCommMask(EV_RXCHAR | EV_ERR));

    std::vector<std::uint8_t> flood(TFtdiDevice::RingSize + 10, 0x55);
    device.Received(flood.data(), flood.size());
    DWORD errors = 0;
    COMSTAT status{};
    ASSERT_TRUE(device.ClearCommError(&errors, &status));
    EXPECT_EQ(errors, CE_RXOVER);
    EXPECT_EQ(status.cbInQue, TFtdiDevice::RingSize);
    ASSERT_TRUE(device.PurgeComm(PURGE_RXCLEAR));

    DWORD mask = 0;
    OVERLAPPED wait{};
    EXPECT_TRUE(device.WaitCommEvent(&mask, &wait)) << "the flood's events were kept";
    EXPECT_EQ(mask, EV_RXCHAR | EV_ERR);
    EXPECT_FALSE(device.WaitCommEvent(&mask, &wait));
    EXPECT_EQ(TFtdiDevice::LastError(), ERROR_IO_PENDING);

    std::uint8_t buffer[4];
    OVERLAPPED read{};
    EXPECT_FALSE(device.ReadFile(buffer, 4, nullptr, &read));
    std::thread puller([&] { device.Lost(); });
    DWORD count = 0;
    EXPECT_FALSE(device.GetOverlappedResult(&read, &count, true)); // blocks until the loss
    puller.join();
    EXPECT_EQ(TFtdiDevice::LastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(device.GetOverlappedResult(&wait, &count, false));
    EXPECT_EQ(TFtdiDevice::LastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(device.GetCommModemStatus(&count));
    EXPECT_FALSE(device.ReadFile(buffer, 4, nullptr, &read));
}

} // namespace
