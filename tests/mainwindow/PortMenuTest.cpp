// The connection menu's port items and their icons, fed by test sources.
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "mainwindow/TPortMenu.h"
#include "platform/devices/DeviceSetupClass.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TMenuItem.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimPtyLine.h"

#include <QTest>

namespace {

using TPortInfo = TPortMenu::TPortInfo;
using TPortList = TPortMenu::TPortList;

// Builds a list entry the way a scan would fill it. The class is given by name and stored as its
// GUID, and leaving it out makes the entry a member of the Ports class.
TPortInfo Port(const QString& Name, const QString& Description, const QString& Class = DeviceSetupClass::Ports,
    const QString& Manufacturer = QString())
{
    TPortInfo port(Name);
    port.DeviceDesc = Description;
    port.Manufacturer = Manufacturer;
    port.SystemDevice = true;
    port.ClassGuid = DeviceSetupClass::GuidOf(Class);
    return port;
}

// Replaces the menu's three port sources with closures over the fixture's lists. A test fills
// Serial, Ftdi or Modules and then rescans; the closures read the lists at each call, so a later
// change to a list counts at the next scan.
class PortMenu : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Menu().Sources.SerialPorts = [this](TPortList& List) { List = Serial; };
        Menu().Sources.FtdiCables = [this](TPortList& List) { List = Ftdi; };
        // No modules are reported as a null pointer, not as an empty list. Otherwise the menu
        // receives the address of the fixture's own list, not a copy.
        Menu().Sources.WlanModules = [this] { return Modules.empty() ? nullptr : &Modules; };
    }
    TPortMenu& Menu() { return Gui->PortMenu(); }
    // The items after the Bluetooth item.
    std::vector<TMenuItem*> PortItems()
    {
        std::vector<TMenuItem*> items;
        bool after = false;
        for (int i = 0; i < Gui->menuPolaczenie->Count(); ++i) {
            if (after)
                items.push_back(Gui->menuPolaczenie->Items(i));
            // The flag is raised only after the push test, so the Bluetooth item itself stays out
            // of the result. Separators are kept, since the tests check them too.
            after = after || Gui->menuPolaczenie->Items(i) == Gui->BlueTooth1;
        }
        return items;
    }
    QStringList Captions()
    {
        QStringList captions;
        for (TMenuItem* item : PortItems())
            captions << item->Caption();
        return captions;
    }
    // Searches by Hint, which holds the bare port name, because the caption also carries the
    // description and one test overwrites it. The result is null when no item matches.
    TMenuItem* ItemNamed(const QString& Name)
    {
        for (TMenuItem* item : PortItems())
            if (item->Hint() == Name)
                return item;
        return nullptr;
    }

    TPortList Serial, Ftdi;
    TMorvConnectComm::TModemList Modules;
    // Answers what a test does not script itself.
    ScriptedDialogs Unscripted;
};

TEST_F(PortMenu, GroupsFollowBluetoothSortedAndEachAfterASeparator)
{
    // The ports are given out of order on purpose. Plain text order would put COM10 before COM2,
    // while the expected captions follow the number.
    Serial = { Port("COM10", "USB Serial"), Port("COM2", "Bluetooth link"), Port("COM1", "Communications Port") };
    Ftdi = { Port("FT5XK2", "PELM cable", DeviceSetupClass::Usb, "FTDI") };
    TMorvConnectStatus module(QStringLiteral("192.168.4.1"), QStringLiteral("192.168.4.1"), TIdIPVersion(), 0);
    module.Config.Text2 = "WLAN module";
    Modules = { module };
    Gui->RescanPorts();

    EXPECT_EQ(Captions(),
        (QStringList{ "-", "COM1 - Communications Port", "COM2 - Bluetooth link", "COM10 - USB Serial", "-",
            "FTDI: FT5XK2 - PELM cable", "-", "192.168.4.1 - WLAN module" }));
    const std::vector<TMenuItem*> items = PortItems();
    // One tag for each caption above: 0 marks a separator, 1 a serial port, 2 an FTDI cable and 4
    // a WLAN module.
    const std::vector<std::intptr_t> tags{ 0, 1, 1, 1, 0, 2, 0, 4 };
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->Tag(), tags[i]) << i;
        EXPECT_TRUE(items[i]->RadioItem()) << i;
    }
    EXPECT_EQ(Menu().Ports().back().GetDeviceGuid(), TPortMenu::WlanModuleClass);
    EXPECT_EQ(DeviceSetupClass::NameOf(TPortMenu::WlanModuleClass), DeviceSetupClass::Net);

    // Each separator belongs to its group, so emptying all three groups must also remove the lone
    // dashes.
    Serial.clear();
    Ftdi.clear();
    Modules.clear();
    Gui->RescanPorts();
    EXPECT_TRUE(PortItems().empty()) << "nothing follows Bluetooth without ports";
}

TEST_F(PortMenu, AnEqualRescanKeepsTheItemsAChangedDescriptionOrAnArrivalRebuilds)
{
    Serial = { Port("COM1", "Communications Port"), Port("COM3", "USB Serial") };
    Gui->RescanPorts();
    // This pointer is kept through all the cases to show that items are reused. The caption
    // "marked" is the detector: a rebuild writes the real caption over it, a skipped one leaves
    // it.
    TMenuItem* first = ItemNamed("COM1");
    first->SetCaption("marked");
    struct Case {
        const char* name;
        std::function<void()> change;
        bool rebuilt;
    };
    // The cases run in order and share state: the description changed in the fifth is already
    // known to the menu in the sixth, which therefore counts as equal. The arrival case rebuilds
    // although its entries are equal, and the same code with device type 5 does not.
    const std::vector<Case> cases{
        { "same entries", [] {}, false },
        { "arrival of a port", [this] { Gui->OnDeviceChange(0x8000, 3); }, true },
        { "removal with equal entries", [this] { Gui->OnDeviceChange(0x8004, 3); }, false },
        { "another device type", [this] { Gui->OnDeviceChange(0x8000, 5); }, false },
        { "changed description", [this] { Serial.back().DeviceDesc = "Prolific"; }, true },
        { "nodes changed, equal entries", [this] { Gui->OnDeviceChange(7, 0); }, false },
    };
    for (const Case& c : cases) {
        first->SetCaption("marked");
        c.change();
        // A changed description raises no device event, so only this rescan can notice it. After
        // the event cases it also shows that an equal list does not rebuild the items.
        Gui->RescanPorts();
        EXPECT_EQ(ItemNamed("COM1"), first) << c.name << ": items are reused in place";
        EXPECT_EQ(first->Caption() != "marked", c.rebuilt) << c.name;
    }
}

TEST_F(PortMenu, TheChosenPortShowsTheLinksRing)
{
    Serial = { Port("COM1", "Communications Port"), Port("COM2", "USB Serial") };
    Gui->RescanPorts();
    Gui->SelectPort(ItemNamed("COM2"));
    // The chosen serial port is not there on this machine: the line stays
    // closed, and the item shows the grey ring.
    TMenuItem* chosen = ItemNamed("COM2");
    ASSERT_TRUE(chosen->Checked());
    EXPECT_FALSE(ItemNamed("COM1")->Checked());
    // Pictures from this index on are composites, one for each ring, so the chosen item shows base
    // plus ring. Other ports keep the plain class icon at 21, which is why the base cannot be
    // below 22.
    const int base = Menu().OverlayBase();
    ASSERT_GE(base, 22) << "after the rings, the language flags and the class icon";
    EXPECT_EQ(chosen->ImageIndex(), base + TPortMenu::rnClosed);
    EXPECT_EQ(ItemNamed("COM1")->ImageIndex(), 21) << "the class icon, after the rings and the flags";

    const struct {
        TPortMenu::TRing ring;
    } rings[] = { { TPortMenu::rnClosed }, { TPortMenu::rnOpen }, { TPortMenu::rnConnected } };
    for (const auto& r : rings) {
        // The menu asks this hook for the state of the link, so replacing it walks through the
        // three rings without a real line.
        Menu().LinkRing = [&] { return r.ring; };
        Gui->UpdatePortMenuIcons(false);
        EXPECT_EQ(chosen->ImageIndex(), base + r.ring);
        // The composite is the class icon with that ring's colour in its corner.
        const QImage picture = Gui->MenuImages->Image(chosen->ImageIndex());
        const QImage ring = Gui->imglstFlagi->Image(r.ring);
        EXPECT_EQ(picture.pixelColor(11, 14), ring.pixelColor(11, 14)) << r.ring;
    }
}

TEST_F(PortMenu, ConnectingFromTheMenuOverThePacedLineTurnsTheRingAmberThenGreen)
{
    SimPtyLine line;
    ASSERT_TRUE(line.Valid());
    Serial = { Port(line.SlavePath(), "Simulated line") };
    Gui->RescanPorts();
    Gui->SerialPort1->SetSynchronousOpen(false);
    std::vector<int> rings;
    // Notes a ring only when it differs from the last one: polls of closed, closed, open leave two
    // entries. A missing item is noted as -1.
    const auto ring = [&] {
        TMenuItem* item = ItemNamed(line.SlavePath());
        const int shown = item ? item->ImageIndex() - Menu().OverlayBase() : -1;
        if (rings.empty() || rings.back() != shown)
            rings.push_back(shown);
        return shown;
    };
    MenuClicks::Click(ItemNamed(line.SlavePath()));
    // The wait is also the recorder, since each poll calls ring(). The passing amber state is
    // noted only if a poll falls within it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring() == TPortMenu::rnConnected; }, 30000));
    EXPECT_EQ(rings.front(), TPortMenu::rnClosed) << "grey until the line opened";
    EXPECT_NE(std::find(rings.begin(), rings.end(), TPortMenu::rnOpen), rings.end()) << "amber while connecting";
    // The item names what the next click will do, so it reads "Disconnect" while the link is up
    // and "Connect" after it closes.
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Рассоединить"));
    EXPECT_TRUE(ItemNamed(line.SlavePath())->Checked());

    MenuClicks::Click(Gui->menuPolaczRozlacz);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring() == TPortMenu::rnClosed; }, 30000));
    EXPECT_EQ(Gui->menuPolaczRozlacz->Caption(), QStringLiteral("Соединить"));
    EXPECT_TRUE(ItemNamed(line.SlavePath())->Checked()) << "the chosen port stays chosen";
}

TEST_F(PortMenu, TranslatingTheWindowLeavesThePortCaptionsAlone)
{
    Serial = { Port("COM1", "Communications Port") };
    Ftdi = { Port("FT1", "cable", DeviceSetupClass::Usb, "FTDI") };
    Gui->RescanPorts();
    const QStringList before = Captions();
    // Port captions come from the system and not from the language files, so a pass over the whole
    // form must leave them as they were.
    Gui->LanguageModule()->TranslateForm(Gui.get());
    EXPECT_EQ(Captions(), before);
}

TEST_F(PortMenu, ChoosingAPortChecksItsFreshItemAfterTheCloseRescan)
{
    Serial = { Port("COM1", "one"), Port("COM2", "two") };
    Gui->RescanPorts();
    TMenuItem* two = ItemNamed("COM2");
    // The close that choosing starts rescans and finds a new port first: the
    // item that was COM2 now stands for another port.
    Serial = { Port("COM0", "zero"), Port("COM1", "one"), Port("COM2", "two") };
    // The new port sorts first and shifts the rest by one: the first item becomes COM0 and the
    // second, held in two, becomes COM1.
    Gui->OnDeviceChange(0x8000, 3);
    ASSERT_EQ(two->Hint(), "COM1") << "the item was reused";
    // The item is looked up again by name, because the old pointer would now choose COM1.
    Gui->SelectPort(ItemNamed("COM2"));
    EXPECT_TRUE(ItemNamed("COM2")->Checked());
    EXPECT_FALSE(ItemNamed("COM1")->Checked());
    EXPECT_EQ(Gui->ConnectionParams().Chosen.PortName, "COM2");
    EXPECT_EQ(Gui->ConnectionParams().Chosen.PortKind, 1);
}

TEST_F(PortMenu, DeletingAllSettingsUnticksTheChosenPort)
{
    Serial = { Port("COM1", "one"), Port("COM2", "two") };
    Gui->RescanPorts();
    Gui->SelectPort(ItemNamed("COM2"));
    ASSERT_TRUE(ItemNamed("COM2")->Checked());
    ScriptedDialogs dialogs;
    MenuClicks::Click(Gui->Skasujustawienia1);
    EXPECT_TRUE(Gui->ConnectionParams().Chosen.PortName.isEmpty());
    for (TMenuItem* item : PortItems())
        EXPECT_FALSE(item->Checked()) << item->Hint().toStdString();
}

} // namespace
