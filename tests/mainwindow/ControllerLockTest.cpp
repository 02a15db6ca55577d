// The lock button and window as the controller's reports leave them: the
// rule that enables the button, its padlock, and a controller or an
// archive without a lock.
#include "controller/TSterownik.h"
#include "mainwindow/TControllerLock.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TCustomImageList.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/SimController.h"

namespace {

// Writes raw controller bytes into the model, raises the matching event and reads the result off
// the button, the combo box and the password window. Identify comes first, because the identity
// block settles whether there is a lock at all; Report then fills in the settings and raises the
// event that makes the window look at them. The constant below is the offset in the identity block
// that tells the two kinds of controller apart.
constexpr int HardwareNumber = 47;

class ControllerLock : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        WndPasswordLock = new TWndPasswordLock(nullptr);
        Gui->BindSideWindows();
    }
    void TearDown() override
    {
        // The base takes the main window down while the password window still exists; the pointer
        // is cleared last so that it does not dangle into the next test.
        GuiFixture::TearDown();
        delete WndPasswordLock;
        WndPasswordLock = nullptr;
    }
    // The simulated controller's identity, which has the lock, or an older
    // hardware without it.
    void Identify(bool Lockable)
    {
        QByteArray identity = SimController().Identification();
        // The byte array is a copy, so the simulator keeps its own identity.
        if (!Lockable)
            identity[HardwareNumber] = 50;
        std::copy(identity.begin(), identity.end(), Model().ActiveBlock.Data());
        Raise(ceIdentified);
    }
    void Report(bool ReminderOn, int Hours, bool Marked, TControllerEvent Event = ceSettingsRead)
    {
        // The hours are split low byte first: 100 gives 100 and 0, 300 would give 44 and 1.
        Model().Settings[120] = ReminderOn ? 1 : 0;
        Model().Settings[121] = static_cast<std::uint8_t>(Hours & 0xFF);
        Model().Settings[122] = static_cast<std::uint8_t>(Hours >> 8);
        Model().Settings[252] = Marked ? 0xAA : 0;
        Raise(Event);
    }
};

TEST_F(ControllerLock, TheButtonFollowsTheReminderAndTheReportedMarker)
{
    struct Case {
        const char* what;
        bool reminder;
        int hours;
        bool marked;
        TControllerEvent event;
        bool enabled;
        int image;
    };
    const Case cases[] = {
        { "a running reminder may be locked", true, 100, false, ceSettingsRead, true, 0 },
        { "no reminder: nothing to lock", false, 100, false, ceSettingsRead, false, 0 },
        { "a reminder already due", true, 0, false, ceSettingsRead, false, 0 },
        { "locked: always unlockable", false, 0, true, ceSettingsRead, true, 1 },
        { "an archive shows its lock, not to be changed", true, 100, true, ceArchiveSettings1, false, 1 },
    };
    Identify(true);
    ASSERT_TRUE(Gui->Button10->Visible());
    // The padlock shows on the button as high as the page's rows.
    ASSERT_NE(Gui->Button10->Images(), nullptr);
    EXPECT_LE(Gui->Button10->Images()->Height(), Gui->Button10->Height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run on one window, so each report must also undo what the one before it left.
        Report(c.reminder, c.hours, c.marked, c.event);
        EXPECT_EQ(Gui->Button10->Enabled(), c.enabled);
        EXPECT_EQ(Gui->Button10->ImageIndex(), c.image);
        EXPECT_EQ(WndPasswordLock->Locked(), c.marked);
        // The combo box follows the marker alone, whichever event brought it.
        EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->Enabled(), !c.marked);
    }
}

TEST_F(ControllerLock, AControllerWithoutTheLockHidesTheButtonAndClosesTheWindow)
{
    Identify(true);
    // Shown first, so that the second identity has something to close.
    WndPasswordLock->show();
    Identify(false);
    EXPECT_FALSE(Gui->Button10->Visible());
    EXPECT_FALSE(Gui->Button10->Enabled());
    EXPECT_FALSE(WndPasswordLock->isVisible());
    // Its marker means nothing.
    Report(true, 100, true);
    EXPECT_FALSE(WndPasswordLock->Locked());
    EXPECT_EQ(Gui->Button10->ImageIndex(), 0);
}

} // namespace
