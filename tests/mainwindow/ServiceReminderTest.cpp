// The vehicle page's service reminder: hours or distance to the service,
// the list of distances in the current language and the "..." button.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controls/TSpinner.h"
#include "mainwindow/TServiceReminder.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// Checks how the service reminder turns the controller's settings and operating time into hours
// left or a distance. Reminder writes both straight into the model, and ShowServiceReminder then
// refreshes the page: its first flag asks for the hours field, its second for the distance list.
// The average speed on the page converts hours to kilometres, so it has to be set before the
// refresh. The last tests go through the user's own path, the tab and the "..." button, and
// through the stored speed option.
constexpr int ReminderAddress = 120, HoursAddress = 121;

// Works on the model alone, with no connection, so a changed value shows only after the next
// ShowServiceReminder.
class ServiceReminder : public GuiFixture {
protected:
    // The controller's reminder and its operating time.
    void Reminder(bool On, int Hours, int OperatingSeconds)
    {
        Model().Settings[ReminderAddress] = On;
        // The interval is stored low byte first: 300 hours, 0x012C, puts 0x2C at address 121 and
        // 0x01 at 122.
        Model().Settings[HoursAddress] = static_cast<std::uint8_t>(Hours & 0xFF);
        Model().Settings[HoursAddress + 1] = static_cast<std::uint8_t>(Hours >> 8);
        std::uint8_t* counter = Model().ActiveBlock.Data() + TIdentyfikacjaSterownika::SecondCounter;
        const int hours = OperatingSeconds / 3600;
        // The operating time has its hours high byte first, the reverse of the interval, then
        // minutes and seconds: 3601 seconds become 0, 1, 0, 1.
        counter[0] = static_cast<std::uint8_t>(hours >> 8);
        counter[1] = static_cast<std::uint8_t>(hours & 0xFF);
        counter[2] = static_cast<std::uint8_t>(OperatingSeconds % 3600 / 60);
        counter[3] = static_cast<std::uint8_t>(OperatingSeconds % 60);
    }
    QString Selected() const
    {
        // An index below zero means that nothing is selected, which the cases write as an empty
        // text.
        const int item = Gui->cbxInfoCzasDoPrzegladu->ItemIndex();
        return item < 0 ? QString() : Gui->cbxInfoCzasDoPrzegladu->ItemText(item);
    }
};

TEST_F(ServiceReminder, TheHoursLeftShowInGreenUntilTheServiceIsDue)
{
    // Colours have blue in the high byte, so 0x0000FF is red. With an interval of 1 hour, 1 second
    // of running leaves 3599 seconds, shown as 0 in green; at 3600 it is still 0 but due, so red;
    // one second more gives -1.
    struct Case {
        bool on;
        int hours;
        int operating;
        QString shown;
        TColor colour;
        // clang-format off
    } cases[] = {
        {true, 1, 1, "0", 0x008000},
        {true, 1, 3600, "0", 0x0000FF},
        {true, 1, 3601, "-1", 0x0000FF},
        {true, 10, 0, "10", 0x008000},
        {false, 10, 0, "-", 0x008000},
    };
    // clang-format on
    for (const Case& c : cases) {
        Reminder(c.on, c.hours, c.operating);
        Gui->ShowServiceReminder(true, false);
        EXPECT_EQ(Gui->edtInfoCzasDoPrzegladu->Text(), c.shown) << c.hours << " " << c.operating;
        EXPECT_EQ(Gui->edtInfoCzasDoPrzegladu->Font()->Color(), c.colour) << c.hours << " " << c.operating;
        EXPECT_TRUE(Gui->edtInfoCzasDoPrzegladu->Visible());
        EXPECT_FALSE(Gui->cbxInfoCzasDoPrzegladu->Visible());
        EXPECT_EQ(Gui->pnlInfoCzasDoPrzegladu->Tag(), TServiceReminder::HoursTag);
    }
    Reminder(false, 0, 0);
    Gui->ShowServiceReminder(false, true);
    EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->ItemIndex(), 0) << "off selects the off item";
}

TEST_F(ServiceReminder, TheDistanceAtTheAverageSpeedSelectsTheNextLongerInterval)
{
    // Hours left times speed gives the distance. 50 * 10 = 500 km moves up to 1000, while exactly
    // 20000 keeps its own item. In the third case 3564 seconds are 0.99 hours, so 200.01 hours at
    // 100 km/h make 20001 km and no item fits.
    struct Case {
        int speed;
        int hours;
        int operating;
        QString selected;
        // clang-format off
    } cases[] = {
        {50, 10, 0, "1000"},       // 500 km
        {100, 200, 0, "20000"},    // 20000 km
        {100, 201, 3564, ""},      // 20001 km: longer than any
        {40, 250, 0, "10000"},     // 10000 km
    };
    // clang-format on
    for (const Case& c : cases) {
        Gui->edtInfoKMH->SetPosition(c.speed);
        Reminder(true, c.hours, c.operating);
        Gui->ShowServiceReminder(false, true);
        EXPECT_EQ(Selected(), c.selected) << c.speed << " km/h, " << c.hours << " h";
        EXPECT_EQ(Gui->pnlInfoCzasDoPrzegladu->Tag(), TServiceReminder::DistanceTag);
    }
}

TEST_F(ServiceReminder, TheListOffersOffAndTheDistancesInKilometres)
{
    QStringList items;
    for (int item = 0; item < Gui->cbxInfoCzasDoPrzegladu->ItemCount(); ++item)
        items << Gui->cbxInfoCzasDoPrzegladu->ItemText(item);
    EXPECT_EQ(items, (QStringList{ "Выкл.", "1000", "2000", "5000", "10000", "15000", "20000" }));
    // Items carry their distance as a number beside the text, with 0 for off.
    EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->ItemObject(0), 0);
    EXPECT_EQ(Gui->cbxInfoCzasDoPrzegladu->ItemObject(3), 5000);
}

TEST_F(ServiceReminder, TheVehiclePageHoldsItAndTheDotsButtonTogglesHoursAndList)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // The user opens the vehicle page by its tab: the reminder stands there.
    QTabBar* tabs = Gui->PageControlMain->TabBar();
    // The tab is found by the page's index, so the click lands on it wherever the page stands in
    // the row.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Gui->tbsInformacjeAuta->PageIndex()).center());
    ASSERT_EQ(Gui->PageControlMain->ActivePage(), Gui->tbsInformacjeAuta);
    QCoreApplication::processEvents();
    for (const QWidget* control : std::initializer_list<const QWidget*>{ Gui->cbxInfoCzasDoPrzegladu, Gui->edtInfoKMH,
             Gui->spdbtnUstawieniePrzegladu })
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    Reminder(true, 5, 0);
    // With both flags false neither view is asked for; from here the first click brings the hours
    // and the second the list.
    Gui->ShowServiceReminder(false, false);
    QToolButton* dots = Gui->spdbtnUstawieniePrzegladu->Button();
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->rect().center());
    EXPECT_TRUE(Gui->edtInfoCzasDoPrzegladu->Visible());
    EXPECT_EQ(Gui->edtInfoCzasDoPrzegladu->Text(), QStringLiteral("5"));
    EXPECT_EQ(Gui->pnlInfoCzasDoPrzegladu->Caption(), QStringLiteral("Часов до сервиса"));
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->rect().center());
    EXPECT_TRUE(Gui->cbxInfoCzasDoPrzegladu->Visible());
    EXPECT_EQ(Gui->pnlInfoCzasDoPrzegladu->Caption(), QStringLiteral("Расстояние до сервиса [км]"));
}

TEST_F(ServiceReminder, ADamagedSpeedOptionStillGivesASpeedInRange)
{
    // Stored speeds are held to 40 to 100 km/h: 0 rises to 40, 500 drops to 100 and 70 stays.
    for (const auto& [stored, speed] : { std::pair{ 0, 40 }, std::pair{ 500, 100 }, std::pair{ 70, 70 } }) {
        OpenKey()->WriteInteger("11", stored);
        Gui->LoadWindowState();
        EXPECT_EQ(Gui->edtInfoKMH->Position(), speed) << stored;
    }
    // A text in place of the number cannot be brought into range, so the speed falls back to 50.
    OpenKey()->WriteString("11", "fast");
    Gui->LoadWindowState();
    EXPECT_EQ(Gui->edtInfoKMH->Position(), 50);
}

} // namespace
