// The gas-level window: its LEDs by level, the threshold check, threshold
// spinners that write at the end of a drag while the refuelling log's line
// follows at once, its pages, and the refuelling log's samples from the
// simulated controller.
#include "controller/TSterownik.h"
#include "controls/TSpinner.h"
#include "link/MorvPacketHeader1_t_.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelViews.h"
#include "pages/TFrmRejestrTankowania.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TTabSet.h"
#include "platform/vcl/TUpDown.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Exercises the gas-level window and its refuelling log, at first by setting the model directly
// and later over a connection to the simulated controller. The four thresholds sit in Settings
// from index 16, right after the sensor type at 15, and the tests follow them between the
// spinners, the log's lines and the model. Whether thresholds should rise or fall is taken from
// the sensor's defaults, so expectations turn with it. RefuelLogOnLine adds a live connection,
// which its test needs to fetch log pages from the controller's memory.
constexpr int Sensor = 15, FirstThreshold = 16;

class GasLevelWindow : public SwitchPanelFixture {
protected:
    TGasLevelWindow& GasLevel() { return Gui->SwitchPanelViews().GasLevel(); }
    TFrmWskaznikPoziomuGazu& Window() { return *GasLevel().Window(); }
    TFrmRejestrTankowania& Log() { return *GasLevel().Log(); }
    // Loads the picture from the same resources by number, so an LED can be checked by the content
    // of its image.
    static QImage Picture(int Id)
    {
        TPngImage picture;
        picture.LoadFromStream(RcData::Load(Id).value());
        return picture.Image();
    }

    // Lives as long as the fixture and has no answers scripted, so message boxes are covered in
    // every test here without each one declaring its own.
    ScriptedDialogs Unscripted;
};

TEST_F(GasLevelWindow, TheLedsShowTheLevel)
{
    const QImage reserve = Picture(9993), lit = Picture(9994), unlit = Picture(9995);
    struct Case {
        int level;
        // From the top: four level LEDs, then the reserve.
        std::array<const QImage*, 5> leds;
    };
    // The LEDs fill from the bottom: level 3 lights the lower two of the four and level 5 all
    // four. Level 1 lights only the reserve, with its own picture, and the reserve goes dark again
    // at the higher levels tested.
    const Case cases[] = {
        { 0, { &unlit, &unlit, &unlit, &unlit, &unlit } },
        { 1, { &unlit, &unlit, &unlit, &unlit, &reserve } },
        { 3, { &unlit, &unlit, &lit, &lit, &unlit } },
        { 5, { &lit, &lit, &lit, &lit, &unlit } },
    };
    for (const Case& c : cases) {
        GasLevel().ShowLeds(c.level);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(Window().Leds[row]->Picture().Graphic()->Image(), *c.leds[row]) << c.level << " " << row;
    }
}

TEST_F(GasLevelWindow, ThresholdsOutOfOrderShowTheirMessageInRedBold)
{
    // Sensor type 0 rises with the level: its thresholds ascend.
    Model().Settings[Sensor] = 0;
    std::uint8_t defaults[4];
    ASSERT_TRUE(Model().GasLevelSensorDefaults(defaults, 0, 0));
    // The first and last defaults give the direction, and both cases below are mirrored by it, so
    // the test holds for a rising or a falling sensor.
    const bool ascending = defaults[3] > defaults[0];
    struct Case {
        std::array<std::uint8_t, 4> thresholds;
        bool shown;
    };
    const Case cases[] = {
        { ascending ? std::array<std::uint8_t, 4>{ 10, 20, 30, 40 } : std::array<std::uint8_t, 4>{ 40, 30, 20, 10 },
            false },
        { ascending ? std::array<std::uint8_t, 4>{ 40, 30, 20, 10 } : std::array<std::uint8_t, 4>{ 10, 20, 30, 40 },
            true },
    };
    // The message names the order from the reserve up, against the
    // spinners' order from the top.
    const QString expected = ascending ? QStringLiteral("Уровни газа должны быть установлены по убыванию.")
                                       : QStringLiteral("Уровни газа должны быть установлены по возрастанию.");
    for (const Case& c : cases) {
        std::copy(c.thresholds.begin(), c.thresholds.end(), Model().Settings.begin() + FirstThreshold);
        // A write of the four thresholds is confirmed once for each.
        for (int i = 0; i < 5; ++i)
            Raise(ceGasLevelSettingsWritten);
        // The window is not shown in this test, so isVisible would be false either way;
        // isVisibleTo asks whether the panel would appear along with its window.
        EXPECT_EQ(Window().pnlWalidacjaPoziomow->isVisibleTo(&Window()), c.shown);
        EXPECT_EQ(Window().pnlWynikTestu->Caption(), c.shown ? expected : QString());
        EXPECT_EQ(Window().Spinners[0]->Position(), c.thresholds[0]);
        EXPECT_EQ(Log().LevelThresholds, c.thresholds);
    }
    // VCL colours keep red in the lowest byte, so 0x0000FF is pure red. The last case leaves the
    // message up, so this is the font it is shown in.
    EXPECT_EQ(Window().pnlWynikTestu->Font()->Color(), 0x0000FFu);
    EXPECT_TRUE(Window().pnlWynikTestu->Font()->Style().Contains(fsBold));
}

TEST_F(GasLevelWindow, ADraggedThresholdMovesTheLogAtOnceAndIsWrittenWhenReleased)
{
    Model().Settings[FirstThreshold] = 50;
    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    TUpDown* buttons = Window().Spinners[0]->Buttons();
    const QPoint middle(4, buttons->height() / 2);
    // Builds the events by hand so that the held buttons are exact. Qt reports a move with no
    // button of its own and the held one in the button set, and a release with that button already
    // gone from the set.
    const auto mouse = [&](QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint At) {
        QMouseEvent event(Type, At, buttons->mapToGlobal(At), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(buttons, &event);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, middle);
    // Ten steps of two pixels upwards, as y grows downwards, ending 20 pixels above the press.
    for (int moved = 2; moved <= 20; moved += 2)
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, middle - QPoint(0, moved));
    const int dragged = Window().Spinners[0]->Position();
    // If the drag had not moved the spinner, the checks that follow would pass or fail for the
    // wrong reason.
    ASSERT_NE(dragged, 50);
    EXPECT_EQ(Log().LevelThresholds[0], dragged) << "the log's line follows the drag";
    EXPECT_EQ(Model().Settings[FirstThreshold], 50) << "nothing written during the drag";
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, middle - QPoint(0, 20));
    // The same setting still read 50 a moment ago, so the release is what wrote it.
    EXPECT_EQ(Model().Settings[FirstThreshold], Window().Spinners[0]->Position());
}

TEST_F(GasLevelWindow, OnePageLeftHidesTheTabSetAndACalibrationKeepsTheWindowShut)
{
    // Disabling this panel takes the settings page away and leaves the sensor page alone, so
    // asking for tab 1 must fall back to it.
    Window().Panel9->SetEnabled(false);
    GasLevel().Show(1);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().TabSet1->isVisibleTo(&Window()));
    EXPECT_TRUE(GasLevel().SensorShown()) << "the only page shows whatever tab is asked";
    EXPECT_FALSE(GasLevel().SettingsShown());
    Window().Close();

    Window().Panel9->SetEnabled(true);
    GasLevel().Show(1);
    EXPECT_TRUE(Window().TabSet1->isVisibleTo(&Window()));
    EXPECT_TRUE(GasLevel().SettingsShown());
    EXPECT_EQ(Window().width(), Window().Panel9->Width());
    // Closed first, so that finding the window hidden below shows the menu did not open it during
    // a calibration.
    Window().Close();

    Model().Calibration.Calibrating = true;
    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    EXPECT_FALSE(Window().isVisible());
    Model().Calibration.Calibrating = false;
}

TEST_F(GasLevelWindow, ClosingTheWindowEndsTheLevelRequest)
{
    Connect();
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // The request bytes of the live-data requests the controller received
    // after the first Since of them.
    const auto liveRequests = [&](std::size_t Since) {
        // Reads each raw request through the packet header and keeps those with context 3.
        // Counting from Since lets a caller look only at what was sent after a chosen moment.
        std::vector<int> bytes;
        for (std::size_t i = Since; i < Sim.Requests.size(); ++i) {
            const auto* header = reinterpret_cast<const MorvPacketHeader1_t_*>(Sim.Requests[i].constData());
            if (header->Dev.Context() == 3)
                bytes.push_back(header->Msg);
        }
        return bytes;
    };
    // Judges by the newest live request alone: bit 0x40 asks for the level, so 0x41 counts and
    // 0x01 does not. With no live request since the mark the answer is false.
    const auto asksForLevel = [&](std::size_t Since) {
        const std::vector<int> bytes = liveRequests(Since);
        return !bytes.empty() && (bytes.back() & 0x40) != 0;
    };
    // Shows that the level is not asked for before the window opens; it also holds when no live
    // request has been sent yet.
    ASSERT_FALSE(asksForLevel(0));

    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    // Marks the end of the requests so far, so only those sent with the window open can satisfy
    // the wait.
    std::size_t mark = Sim.Requests.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asksForLevel(mark); }, 30000))
        << "the open window asks for the level sensor";

    QTest::mouseClick(Window().btnZamknijOkno->Button(), Qt::LeftButton);
    ASSERT_FALSE(Window().isVisible());
    mark = Sim.Requests.size();
    // Two live requests after the close: the second was made after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return liveRequests(mark).size() >= 2; }, 30000));
    EXPECT_FALSE(asksForLevel(mark)) << "the level sensor is asked for no more";
}

TEST_F(GasLevelWindow, AThresholdTypedOutOfOrderIsToldBelowItsHeadingUntilPutRight)
{
    // A sensor of type 0 with its own default thresholds, in order.
    std::uint8_t defaults[4];
    ASSERT_TRUE(Model().GasLevelSensorDefaults(defaults, 0, 0));
    // The thresholds go into the controller's memory before connecting, so the settings read on
    // connection are in order and the window opens without a warning.
    QByteArray settings = Sim.Memory().Page(8, 0);
    settings[Sensor] = 0;
    std::copy(std::begin(defaults), std::end(defaults), settings.begin() + FirstThreshold);
    Sim.Memory().SetPage(8, 0, settings);
    Connect();
    Gui->resize(1024, 700);
    Gui->show();
    MenuClicks::Click(Gui->SwitchPanelViews().menuRejestrOstatniegoTankowania);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    ASSERT_EQ(Model().CheckGasLevelThresholds(), 0);
    ASSERT_FALSE(Window().pnlWalidacjaPoziomow->isVisible());
    // Remembered so that the same value can be typed back at the end to restore the order.
    const int kept = Model().Settings[FirstThreshold];
    // The first threshold above the others where they rise, below them
    // where they fall.
    const bool ascending = defaults[3] > defaults[0];
    // The field shows the raw value times 0.02 with two decimals, so 255 is typed as 5.10 and 0 as
    // 0.00, and no two raw values share a text. Selecting all first makes the typing replace the
    // old number. Return commits it, and the wait ends when the setting holds the raw value.
    const auto type = [&](int Raw) {
        QLineEdit* edit = Window().Spinners[0]->Edit()->LineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(Raw * 0.02, 'f', 2));
        QTest::keyClick(edit, Qt::Key_Return);
        return QTest::qWaitFor([&] { return Model().Settings[FirstThreshold] == Raw; }, 30000);
    };
    // The end of the byte range puts the first threshold on the wrong side of the others: 255
    // where they should rise, 0 where they should fall.
    ASSERT_TRUE(type(ascending ? 255 : 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window().pnlWynikTestu->isVisible(); }, 30000));
    EXPECT_TRUE(Window().pnlWalidacjaPoziomow->isVisible());
    EXPECT_FALSE(Window().pnlWynikTestu->Caption().isEmpty());
    // Compares the heading's lower edge with the text's upper edge, so the two may touch but not
    // overlap.
    EXPECT_LE(Window().pnlWalidacjaPoziomow->Top() + Window().pnlWalidacjaPoziomow->Height(),
        Window().pnlWynikTestu->Top())
        << "the heading, then its text";

    ASSERT_TRUE(type(kept));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Window().pnlWynikTestu->isVisible(); }, 30000));
    EXPECT_FALSE(Window().pnlWalidacjaPoziomow->isVisible());
}

// Connects before each test and stops there if the controller does not offer a refuelling log, as
// a request for it would then show nothing about the samples.
class RefuelLogOnLine : public GasLevelWindow {
protected:
    void SetUp() override
    {
        GasLevelWindow::SetUp();
        Connect();
        ASSERT_TRUE(Model().Capabilities().SupportsRefuelLog());
    }
};

TEST_F(RefuelLogOnLine, TheLogHandsOverItsSamplesWithoutTrailingZerosAndNoneWhenAbsent)
{
    struct Case {
        const char* name;
        int filled;
        char fill;
        char rest;
        bool shortForm;
        unsigned samples;
    };
    // One of the 512 bytes is not a sample. In the first case 212 filled bytes give 211 samples
    // and the 300 zeros after them are dropped. The short form gives 127 samples although 212
    // bytes are filled.
    const Case cases[] = {
        { "511 samples ending in 300 zeros", 212, 100, 0, false, 211 },
        { "all zero: absent", 512, 0, 0, false, 0 },
        { "all 0xFF: absent", 512, char(0xFF), char(0xFF), false, 0 },
        { "the short form of an old archive", 212, 100, 0, true, 127 },
    };
    for (const Case& c : cases) {
        QByteArray log(512, c.rest);
        // Replaces as many bytes as it inserts, so the log stays 512 bytes long and splits into
        // two pages of 256.
        log.replace(0, c.filled, QByteArray(c.filled, c.fill));
        Sim.Memory().SetPage(9, 6, log.left(256));
        Sim.Memory().SetPage(9, 7, log.mid(256));
        // Contrary to its name, true goes with the short form here: only the case expecting 127
        // samples sets it.
        Model().RefuelLogWideForm = c.shortForm;
        const std::uint8_t marker = 1;
        // Puts a single sample in the log first. No case expects a count of 1, so the wait below
        // cannot be met by what the case before left behind, which matters for the two in a row
        // that expect 0.
        Log().SetSamples(&marker, 1);
        ASSERT_TRUE(Model().RequestRefuelLog()) << c.name;
        // A read the connection started may still bring the old log first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Log().SampleCount == c.samples; }, 30000))
            << c.name << ": " << Log().SampleCount << " samples";
    }
}

} // namespace
