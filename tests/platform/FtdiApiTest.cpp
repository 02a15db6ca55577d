#include "platform/d2xx/FtdiApi.h"
#include "platform/d2xx/TFtdiBackEnd.h"
#include "tests/support/ftdi/FakeFtdiBus.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Win32;
using namespace D2xx;

namespace {

// Without a cable every call must fail with the driver's codes, never crash.
TEST(FtdiApi, WithoutACableEveryCallFailsWithTheDriverCodes)
{
    FtdiApi api;
    std::vector<FtdiApi::TNode> list(3);
    const FT_STATUS listed = api.GetDeviceList(list);
    EXPECT_TRUE((listed == FT_OK && list.empty()) || listed == FT_OTHER_ERROR) << listed;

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

// The driver answers from the fake libftdi1 and libusb linked in place of
// the real ones, which would find no cable and give their own version.
TEST(FtdiApi, ListsAndOpensTheChipsLibftdiFinds)
{
    FakeFtdiBus bus;
    auto first = bus.AddCable("AAAA1", 0x04036001, 0x2131, "first");
    // Behind deep hubs two chips may share a location id.
    auto second = bus.AddCable("BBBB2", 0x04036015, 0x2131, "second");
    const auto api = FtdiApi::Instance();
    std::vector<FtdiApi::TNode> list;
    ASSERT_EQ(api->GetDeviceList(list), FT_OK);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[1].SerialNumber, "BBBB2");
    EXPECT_STREQ(list[1].Description, "second");
    EXPECT_EQ(list[1].ID, 0x04036015u);
    EXPECT_EQ(list[1].LocId, 0x2131u);
    EXPECT_EQ(list[1].Flags, 0u);

    TFtdiBackEnd device;
    ASSERT_EQ(device.Open(QStringLiteral("BBBB2")), ERROR_SUCCESS);
    EXPECT_TRUE(second->Open());
    EXPECT_FALSE(first->Open());
    DWORD version = 0;
    EXPECT_EQ(api->GetDriverVersion(device.Handle(), &version), FT_OK);
    EXPECT_EQ(version, 0x00020814u);
    ASSERT_EQ(api->GetDeviceList(list), FT_OK);
    EXPECT_EQ(list[1].Flags, FT_FLAGS_OPENED);
    EXPECT_EQ(list[1].ftHandle, device.Handle());
    EXPECT_EQ(list[0].Flags, 0u);

    TFtdiBackEnd again;
    EXPECT_EQ(again.Open(QStringLiteral("BBBB2")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(second->Opens(), 1);
    EXPECT_EQ(device.Close(), ERROR_SUCCESS);
    EXPECT_FALSE(second->Open());
}

// The tty is found under the chip's whole port path, also where the
// location id cannot hold it: a port above 15, or more than four hubs.
TEST(FtdiApi, FindsTheTtyOfAChipByItsWholePortPath)
{
    const std::vector<std::uint8_t> paths[] = { { 2, 1, 3, 1 }, { 17 }, { 1, 2, 3, 4, 5 } };
    for (const auto& ports : paths) {
        SCOPED_TRACE(ports.size());
        FakeFtdiBus bus;
        auto cable = bus.AddCable("FT4KX2AB");
        cable->Ports = ports;
        QTemporaryDir dir;
        QFile tty(dir.filePath("tty"));
        ASSERT_TRUE(tty.open(QIODevice::WriteOnly));
        bus.SetTtyPath(*cable, tty.fileName());
        const auto api = FtdiApi::Instance();
        FT_HANDLE handle = nullptr;
        ASSERT_EQ(api->Open(0, &handle), FT_OK);
        QString path;
        EXPECT_EQ(api->GetTtyPath(handle, &path), FT_OK);
        EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(tty).canonicalFilePath());
        EXPECT_EQ(api->Close(handle), FT_OK);
    }
}

// A back-end on a cable in memory; the test plays the chip.
class FtdiBackEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        cable = bus.AddCable("FT4KX2AB");
        device = std::make_unique<TFtdiBackEnd>();
        ASSERT_EQ(device->Open(QStringLiteral("FT4KX2AB")), ERROR_SUCCESS);
    }

    FakeFtdiBus bus;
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

// The chip repeats a held break in every status-only packet, one per
// latency period: only the packet that brings data reports it.
TEST_F(FtdiBackEnd, HeldBreakIsReportedOnlyWithData)
{
    std::uint32_t lines = 0;
    ASSERT_EQ(device->ModemLines(lines), ERROR_SUCCESS);
    EXPECT_EQ(lines, MS_CTS_ON | MS_DSR_ON);
    cable->LineErrors(CE_BREAK);
    const int reads = cable->Reads();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cable->Reads() >= reads + 5; }, 5000));
    TPortBackEnd::TLineStatus status;
    ASSERT_EQ(device->TakeStatus(status), ERROR_SUCCESS);
    EXPECT_EQ(status.Errors, 0u);
    std::uint32_t events = 0;
    EXPECT_EQ(device->WaitEvent(EV_BREAK | EV_ERR, 0, events), WAIT_TIMEOUT);

    cable->Receive(QByteArray(1, '\0'));
    ASSERT_EQ(device->TakeStatus(status), ERROR_SUCCESS);
    EXPECT_EQ(status.Errors, CE_BREAK);
    EXPECT_EQ(status.InQueue, 1u);
    EXPECT_EQ(device->WaitEvent(EV_BREAK | EV_ERR, 0, events), ERROR_SUCCESS);
    EXPECT_EQ(events, EV_BREAK | EV_ERR);
}

TEST_F(FtdiBackEnd, InputOverManyPacketsArrivesWholeAndInOrder)
{
    QByteArray sent;
    for (int i = 0; i < 1000; ++i)
        sent += char(i * 7 + i / 256);
    cable->Receive(sent);
    std::vector<char> buffer(2000);
    std::uint32_t count = 0;
    ASSERT_EQ(device->Read(buffer.data(), std::uint32_t(buffer.size()), count), ERROR_SUCCESS);
    EXPECT_EQ(QByteArray(buffer.data(), int(count)), sent);
}

} // namespace
