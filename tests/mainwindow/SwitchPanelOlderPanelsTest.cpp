// The switch panel's settings for the older panels against the simulated
// panel: the LED panel's brightness and volume steps reach its short block
// byte by byte, and each of the four test buttons sends what it tests.
#include "controls/TSpinner.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TSwitchPanelStatus.h"
#include "pages/TRGBSwitchForm.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/TBitBtn.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPngImage.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Vcl::Morvctrls::TSpinner;

// Connects the simulated panel as one of the two older kinds, opens its settings form and works
// the form with keys and mouse clicks. The results are read on the panel's side: the two bytes of
// its short block, the log of its writes, its display frames and its sounds. Open comes first in
// each test and leaves the write log empty. Since its assertions end only Open itself, the caller
// checks HasFatalFailure before it touches the form.
class OlderSwitchPanels : public SwitchPanelFixture {
protected:
    // Connects a panel on its short block, an LED panel when its firmware
    // is new enough, else the oldest kind, and opens its settings.
    void Open(int Type)
    {
        // Block index and version have to be set before connecting, since the connection reads the
        // panel's information and derives the kind from it.
        Panel().BlockIndex = 0;
        if (Type == 0)
            Panel().Version = { 0, 0, 1 };
        ConnectDigitalPanel(Type == 1 ? QStringLiteral("LED") : QStringLiteral("-"));
        // A failed assertion inside ConnectDigitalPanel returns from that function alone, so
        // without this check Open would go on with a panel that is not there.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form().PanelType() == Type; }, 30000));
        QTest::mouseClick(Views().Page().Button9->Button(), Qt::LeftButton);
        ASSERT_TRUE(Views().GasLevel().SettingsShown());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form().isVisible(); }, 30000));
        // Whatever was written while connecting and opening is dropped, so the log holds the
        // test's own writes.
        Panel().Writes.clear();
    }
    TRGBSwitchForm& Form() { return Views().Settings().Form(); }
    // The lengths of the panel's writes at Offset since the last look.
    std::vector<int> WrittenAt(int Offset)
    {
        std::vector<int> lengths;
        // The exchange empties the log as it is read, and writes at other offsets are lost with
        // it. A second call therefore reports only what came after the first.
        for (const auto& [offset, length] : std::exchange(Panel().Writes, {}))
            if (offset == Offset)
                lengths.push_back(length);
        return lengths;
    }
    // Types into a spinner's edit and confirms with Enter.
    static void Type(TSpinner* Spinner, const QString& Text)
    {
        QLineEdit* edit = Spinner->Edit()->LineEdit();
        edit->setFocus();
        // With the old text selected, the typed characters replace it instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    ScriptedDialogs Dialogs;
};

TEST_F(OlderSwitchPanels, TheLedPanelsStepsWriteOneByteOfItsShortBlock)
{
    Open(1);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Form().SpinCentralkaJasnosc->isVisible());
    struct Case {
        const char* name;
        TSpinner* spinner;
        int offset;
    };
    // The offsets are the positions in the two-byte short block: byte 0 is the brightness and byte
    // 1 the volume.
    const Case cases[]
        = { { "brightness", Form().SpinCentralkaJasnosc, 0 }, { "volume", Form().SpinCentralkaGlosnosc, 1 } };
    for (const Case& c : cases) {
        // The simulated panel starts at brightness 3 and volume 2.
        const int before = Panel().ShortBlock[c.offset];
        ASSERT_EQ(c.spinner->Position(), before) << c.name;
        // The step goes up below 4 and down from 4, so the key changes the value wherever the
        // panel starts: 3 becomes 4, 2 becomes 3, and 4 would become 3.
        const int step = before < 4 ? 1 : -1;
        QLineEdit* edit = c.spinner->Edit()->LineEdit();
        edit->setFocus();
        QTest::keyClick(edit, step > 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().ShortBlock[c.offset] == before + step; }, 30000)) << c.name;
        // One key press makes exactly one write of one byte; rewriting the whole block would show
        // here as a length of 2.
        EXPECT_EQ(WrittenAt(c.offset), std::vector<int>{ 1 }) << c.name;

        // A typed step, and garbage that leaves the step where it was: the
        // step up after it starts from there.
        Type(c.spinner, QStringLiteral("0"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().ShortBlock[c.offset] == 0; }, 30000)) << c.name;
        Type(c.spinner, QStringLiteral("x%"));
        EXPECT_EQ(c.spinner->Position(), 0) << c.name;
        // The step up must give 1. Had the garbage changed the value behind the display, the panel
        // would receive another number.
        QTest::keyClick(edit, Qt::Key_Up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().ShortBlock[c.offset] == 1; }, 30000)) << c.name;
        EXPECT_EQ(c.spinner->Position(), 1) << c.name;
        EXPECT_EQ(Panel().ShortBlock.size(), 2) << c.name;
        Panel().Writes.clear();
    }
}

TEST_F(OlderSwitchPanels, TheLedPanelsPreviewIsTheRoundPanelAtTheChosenLevel)
{
    Open(1);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Views().Status().imgCentralka2->isVisible()) << "the status area shows the round panel";
    QComboBox* levels = Form().ComboBox1->ComboBox();
    ASSERT_TRUE(levels->isVisible());
    levels->setFocus();
    // Home puts the list on item 0, from where one Down key per round keeps the selection equal to
    // the loop's counter.
    QTest::keyClick(levels, Qt::Key_Home);
    // Items "4", "3", "2", "1", "Rezerwa", "Benzyna": levels 5 down to 0.
    for (int item = 0; item < 6; ++item) {
        if (item > 0)
            QTest::keyClick(levels, Qt::Key_Down);
        ASSERT_EQ(levels->currentIndex(), item);
        TPngImage round;
        // The items run against the picture numbers: item 0 is level 5 and picture 5015, item 5 is
        // level 0 and picture 5010.
        round.LoadFromStream(RcData::Load(5010 + 5 - item).value());
        // Both pictures are brought to the same pixel format, so that the comparison sees colours
        // and not differences in storage.
        const QImage expected = round.Image().convertToFormat(QImage::Format_ARGB32);
        const QImage preview = Form().Image1->Picture().Graphic()->Image().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(preview.size(), expected.size()) << item;
        // Everything but the fuel lamp in the upper left corner.
        int differing = 0;
        // The comparison starts at row 16, which leaves out the top 16 rows over their whole
        // width. The differing pixels are counted, so a failure tells how many there are.
        for (int y = 16; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                differing += preview.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << item;
    }
}

// One row of the button test. The table is built before any window exists, so a row holds
// functions that fetch the controls from the form once it is open. An empty choice means that
// nothing has to be selected first.
struct TTestButton {
    const char* name;
    int type;
    std::function<TButton*(TRGBSwitchForm&)> button;
    // The list to choose from first (the administrator's), and its item.
    std::function<TComboBox*(TRGBSwitchForm&)> choice;
    int item;
    // The number is the panel's display count from before the click, so a frame that arrived
    // earlier does not pass for an answer.
    std::function<bool(const SimSwitchPanel&, int)> sent;
};

// The two lists number their sounds differently: item 13 of the melody list plays sound 13, while
// item 2 of the older panel's list plays sound 3.
const TTestButton TestButtons[] = {
    { "LedPanelLightTest", 1, [](TRGBSwitchForm& F) { return F.btnCentralkaJasnoscTest; }, nullptr, 0,
        [](const SimSwitchPanel& P, int Displays) {
            // The length 7 must be given because the data contain zero bytes; without it the array
            // would end after the first two.
            return P.Displays > Displays && P.LastLights == QByteArray("\x11\x11\x00\x11\x11\x01\x00", 7);
        } },
    { "LedPanelMelody", 1, [](TRGBSwitchForm& F) { return F.btnCentralkaGlosnoscTest; },
        [](TRGBSwitchForm& F) { return F.ComboCentralkaMelodia; }, 13,
        [](const SimSwitchPanel& P, int) { return !P.Sounds.empty() && P.Sounds.back() == 13; } },
    { "OlderPanelSwitchTest", 0, [](TRGBSwitchForm& F) { return static_cast<TButton*>(F.BitBtn1); }, nullptr, 0,
        [](const SimSwitchPanel& P, int Displays) { return P.Displays > Displays; } },
    { "OlderPanelSound", 0, [](TRGBSwitchForm& F) { return static_cast<TButton*>(F.BitBtn2); },
        [](TRGBSwitchForm& F) { return F.ComboFlat1; }, 2,
        [](const SimSwitchPanel& P, int) { return !P.Sounds.empty() && P.Sounds.back() == 3; } },
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class OlderSwitchPanelTests : public OlderSwitchPanels, public ::testing::WithParamInterface<TTestButton> {};

TEST_P(OlderSwitchPanelTests, EachTestButtonSendsWhatItTests)
{
    const TTestButton& c = GetParam();
    Open(c.type);
    if (HasFatalFailure())
        return;
    if (c.choice) {
        Gui->EnterAdminMode();
        QComboBox* combo = c.choice(Form())->ComboBox();
        ASSERT_TRUE(combo->isVisible());
        combo->setFocus();
        // Starting at item 0, item 13 takes 13 key presses. If the list already stands beyond the
        // wanted item, no key is pressed and the assertion below fails.
        for (int i = combo->currentIndex(); i < c.item; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), c.item);
    }
    TButton* button = c.button(Form());
    ASSERT_TRUE(button->isVisible());
    // The count is taken and the sounds are cleared just before the click, so the check does not
    // accept results of the preparation.
    const int displays = Panel().Displays;
    Panel().Sounds.clear();
    QTest::mouseClick(button->Button(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.sent(Panel(), displays); }, 30000));
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, OlderSwitchPanelTests, ::testing::ValuesIn(TestButtons),
    [](const ::testing::TestParamInfo<TTestButton>& Info) { return std::string(Info.param.name); });

} // namespace
