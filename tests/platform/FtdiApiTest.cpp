#include "platform/d2xx/LibFtdiApi.h"
#include "platform/d2xx/TFtdiBackEnd.h"
#include "tests/support/FakeFtdiApi.h"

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
    FT_HANDLE cable = nullptr;
    std::uint32_t error = 0;
    EXPECT_EQ(api.OpenCable("FT4KX2AB", FT_OPEN_BY_SERIAL_NUMBER, &cable, &error), nullptr);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

    // Handles that were never given out.
    const FT_HANDLE bogus = reinterpret_cast<FT_HANDLE>(0x1234);
    EXPECT_EQ(api.Close(bogus), FT_INVALID_HANDLE);
    std::int32_t com = 0;
    EXPECT_EQ(api.GetComPortNumber(bogus, &com), FT_INVALID_HANDLE);

    // A back-end whose cable never opened.
    TFtdiBackEnd unopened;
    std::uint32_t lines = 0;
    EXPECT_EQ(unopened.ModemLines(lines), ERROR_INVALID_HANDLE);
    EXPECT_EQ(unopened.Close(), ERROR_INVALID_HANDLE);
}

// A back-end on a cable in memory; the test plays the chip.
class FtdiBackEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = std::make_shared<FakeFtdiApi>();
        cable = api->AddCable("FT4KX2AB");
        FtdiApi::SetInstance(api);
        device = std::make_unique<TFtdiBackEnd>();
        ASSERT_EQ(device->Open(QStringLiteral("FT4KX2AB")), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        device.reset();
        FtdiApi::SetInstance(nullptr);
    }

    std::shared_ptr<FakeFtdiApi> api;
    std::shared_ptr<FakeFtdiCable> cable;
    std::unique_ptr<TFtdiBackEnd> device;
};

TEST_F(FtdiBackEnd, ReadEndsByItsTimeOutsWithWhatArrived)
{
    std::uint8_t buffer[8] = {};
    const struct {
        COMMTIMEOUTS timeOuts;
        int arrive;
        std::uint32_t expected;
        // clang-format off
    } cases[] = {
        {{MAXDWORD, 0, 0, 0, 0}, 0, 0},         // return at once with what is there
        {{MAXDWORD, 0, 0, 0, 0}, 3, 3},
        {{0, 0, 0, 0, 0}, 8, 8},                // the buffer full
        {{0, 1, 20, 0, 0}, 3, 3},               // total time-out
        {{10, 0, 0, 0, 0}, 2, 2},               // gap after the last byte
        {{MAXDWORD, MAXDWORD, 50, 0, 0}, 1, 1}, // any byte ends it
    };
    // clang-format on
    for (const auto& c : cases) {
        ASSERT_EQ(device->SetTimeOuts(c.timeOuts), ERROR_SUCCESS);
        cable->Receive(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", c.arrive));
        std::uint32_t count = 99;
        EXPECT_EQ(device->Read(buffer, sizeof buffer, count), ERROR_SUCCESS);
        EXPECT_EQ(count, c.expected);
        device->Purge(true, false);
    }
}

// A read whose total time-out is too long for the clock waits without end
// instead of wrapping round to a time already past: only the abort ends it.
TEST_F(FtdiBackEnd, ReadTimeOutTooLongForTheClockNeverEnds)
{
    ASSERT_EQ(device->SetTimeOuts({ 0, MAXDWORD, MAXDWORD, 0, 0 }), ERROR_SUCCESS);
    std::vector<std::uint8_t> buffer(4096);
    std::thread aborter([&] { device->Abort(); });
    std::uint32_t count = 0;
    EXPECT_EQ(device->Read(buffer.data(), std::uint32_t(buffer.size()), count), ERROR_OPERATION_ABORTED);
    aborter.join();
    EXPECT_EQ(count, 0u);
}

TEST_F(FtdiBackEnd, LossEndsPendingWorkAndOverflowIsReported)
{
    ASSERT_EQ(device->SetTimeOuts({ 0, 0, 0, 0, 0 }), ERROR_SUCCESS);
    cable->Receive(QByteArray(int(TFtdiBackEnd::RingSize) + 10, '\x55'));
    TPortBackEnd::TLineStatus status;
    ASSERT_EQ(device->TakeStatus(status), ERROR_SUCCESS);
    EXPECT_EQ(status.Errors, CE_RXOVER);
    EXPECT_EQ(status.InQueue, TFtdiBackEnd::RingSize);
    ASSERT_EQ(device->Purge(true, false), ERROR_SUCCESS);

    std::uint32_t events = 0;
    EXPECT_EQ(device->WaitEvent(EV_RXCHAR | EV_ERR, 0, events), ERROR_SUCCESS) << "the flood's events were kept";
    EXPECT_EQ(events, EV_RXCHAR | EV_ERR);
    EXPECT_EQ(device->WaitEvent(EV_RXCHAR | EV_ERR, 0, events), WAIT_TIMEOUT);

    std::uint8_t buffer[4];
    std::thread puller([&] { cable->Pull(); });
    std::uint32_t count = 0;
    EXPECT_EQ(device->Read(buffer, 4, count), ERROR_ACCESS_DENIED); // blocks until the loss
    puller.join();
    EXPECT_EQ(device->WaitEvent(EV_RXCHAR, 0, events), ERROR_ACCESS_DENIED);
    std::uint32_t lines = 0;
    EXPECT_EQ(device->ModemLines(lines), ERROR_ACCESS_DENIED);
    EXPECT_EQ(device->Read(buffer, 4, count), ERROR_ACCESS_DENIED);
}

} // namespace
