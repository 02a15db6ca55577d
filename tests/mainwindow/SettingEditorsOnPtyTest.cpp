// The setting editors against the simulated controller over the paced
// pseudo-terminal, through the window's own serial port: what the user
// takes in an editor is what the controller stores.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyGridPanel.h"
#include "controls/TSpinner.h"
#include "mainwindow/TSettingEditors.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TUpDown.h"
#include "tests/mainwindow/GuiOnPtyFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SimController.h"
#include "tests/support/car/SimCar.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <vector>

using Vcl::Morvctrls::TKontrolkaNastaw;
using Vcl::Morvctrls::TMyComboBox;

namespace {

class SettingEditorsOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Gui->MorvConnection1->SetPortName(PortPath);
        ASSERT_TRUE(Gui->MorvConnection1->Open());
        ASSERT_TRUE(LiveDataFlow());
    }
    TKontrolkaNastaw* Editor(int Index, TWinControl* Parent)
    {
        TKontrolkaNastaw* editor = Gui->SettingEditors().Find(Index, Parent);
        EXPECT_NE(editor, nullptr) << Index;
        return editor;
    }
};

TEST_F(SettingEditorsOnPty, EditorsShowAndWriteWhatTheControllerStores)
{
    ScriptedDialogs dialogs;
    // After the read every editor shows the controller's value.
    for (int address : { 32, 33, 34, 36, 41, 125 }) {
        TKontrolkaNastaw* editor = Gui->SettingEditors().Find(address);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Value(), Stored(address)) << address;
    }

    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Gui->PageControlMain->SetActivePage(Gui->tbsTrybZaawansowany);
    Gui->pgctrlUstawienia->SetActivePage(Gui->pgctrlUstawienia->Pages(1));
    QCoreApplication::processEvents();

    // A drag on the spinner's buttons takes a new value at the release.
    TKontrolkaNastaw* delay = Editor(34, Gui->grdpnlPrzelaczenieGaz);
    ASSERT_TRUE(delay->Spinner()->isEnabled());
    TUpDown* buttons = delay->Spinner()->Buttons();
    const QPoint middle(4, buttons->height() / 2);
    const auto mouse = [&](QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint At) {
        QMouseEvent event(Type, At, buttons->mapToGlobal(At), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(buttons, &event);
    };
    const int before = Stored(34);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, middle);
    for (int moved = 2; moved <= 40; moved += 2)
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, middle - QPoint(0, moved));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, middle - QPoint(0, 40));
    const int dragged = delay->Spinner()->Position();
    EXPECT_NE(dragged, before);
    EXPECT_EQ(delay->Value(), dragged);
    ASSERT_TRUE(WaitFor([&] { return Stored(34) == dragged; })) << Stored(34) << " " << dragged;

    // A list item picked from the keyboard, in the first list of the pages
    // (not the wizard's slots) that the controller lets the user change.
    TKontrolkaNastaw* list = nullptr;
    for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
        if (editor->window() == Gui.get() && editor->FBitIndex < 0 && editor->FSettingIndex != 63
            && editor->FSettingIndex != 0 && editor->List()->isVisibleTo(editor) && editor->List()->isEnabled()
            && editor->List()->ItemCount() > 1 && !editor->Parent()->Name().startsWith(u"Ctrl_")) {
            list = editor;
            break;
        }
    ASSERT_NE(list, nullptr);
    for (QWidget* up = list; up; up = up->parentWidget())
        if (auto* tab = dynamic_cast<TTabSheet*>(up))
            tab->PageControl()->SetActivePage(tab);
    ASSERT_TRUE(list->List()->isVisible());
    const int address = list->FSettingIndex;
    const int was = Stored(address);
    const bool first = list->List()->ItemIndex() <= 0;
    QTest::keyClick(list->List()->ComboBox(), first ? Qt::Key_Down : Qt::Key_Up);
    const int picked = list->Value();
    EXPECT_NE(picked, was) << address;
    ASSERT_TRUE(WaitFor([&] { return Stored(address) == picked; })) << address;

    EXPECT_TRUE(dialogs.Messages().empty());
}

// The installed car's controller: its limits let the user change the
// control algorithm, the switch options bit by bit and the injector type
// among the whole catalogue.
class CarSettingsOnPty : public GuiOnPtyFixture {
protected:
    static constexpr int SwitchOptions = 113;
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Line.WithController([](SimController& Sim) { SimCar::Install(Sim); });
        // Switch options set beside the first one, which the user changes: a
        // write of that bit alone would lose them.
        Store(SwitchOptions, 0x06);
        Connect();
    }
    // The controller's settings as it holds them.
    QByteArray Settings()
    {
        QByteArray settings;
        Line.WithController([&](SimController& Sim) { settings = Sim.Memory().Page(8, 0); });
        return settings;
    }
    // The addresses whose bytes differ.
    static std::vector<int> Changed(const QByteArray& Before, const QByteArray& After)
    {
        std::vector<int> changed;
        for (int address = 0; address < std::min(Before.size(), After.size()); ++address)
            if (Before[address] != After[address])
                changed.push_back(address);
        return changed;
    }
    // The editor's list shown and enabled, another item than the current
    // one picked from it with the keys.
    static void PickAnother(TKontrolkaNastaw* Editor)
    {
        ASSERT_NE(Editor, nullptr);
        TMyComboBox* list = Editor->List();
        Reveal(list->ComboBox());
        ASSERT_TRUE(list->ComboBox()->isVisible());
        ASSERT_TRUE(list->ComboBox()->isEnabled());
        ASSERT_GT(list->ItemCount(), 1);
        PickItem(list, list->ItemIndex() <= 0 ? 1 : 0);
    }
};

// The control algorithm goes to the controller as a command of its own; the
// controller keeps it, and the settings read that follows the command's
// answer shows what the user picked.
TEST_F(CarSettingsOnPty, ThePickedAlgorithmStaysAfterTheControllerAnswers)
{
    // Asked whether to save the settings to a file first: no.
    ScriptedDialogs dialogs;
    dialogs.Answer(IDNO);
    TKontrolkaNastaw* algorithm = Gui->SettingEditors().Find(63, Gui->grdpnlKonfiguracjaInstalacji);
    ASSERT_NE(algorithm, nullptr);
    QComboBox* list = algorithm->List()->ComboBox();
    Reveal(list);
    ASSERT_TRUE(list->isEnabled());
    const int was = Stored(63);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rect().center());
    QTest::keyClick(QApplication::focusWidget(), list->currentIndex() <= 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const int picked = algorithm->Value();
    ASSERT_NE(picked, was);
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "the change is confirmed first";
    ASSERT_TRUE(WaitFor([&] { return Model().IsTxQueueEmpty(); }));
    EXPECT_EQ(Stored(63), picked);
    EXPECT_EQ(algorithm->Value(), picked);
}

// A bit of the switch options picked in its own list reaches the controller
// as the options byte with only that bit changed; an injector type as its
// code and its group (stored one up), and nothing else changes.
TEST_F(CarSettingsOnPty, APickedBitAndInjectorTypeChangeOnlyTheirBytes)
{
    ScriptedDialogs dialogs;
    TKontrolkaNastaw* bit = Gui->SettingEditors().Find(SwitchOptions, Gui->grdpnlPrzelaczenieBenzyna);
    ASSERT_NE(bit, nullptr);
    ASSERT_EQ(bit->FBitIndex, 0);
    QByteArray before = Settings();
    const int options = Stored(SwitchOptions);
    PickAnother(bit);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(bit->Value(), (options & 1) ^ 1);
    ASSERT_TRUE(WaitFor([&] { return Stored(SwitchOptions) != options; })) << options;
    EXPECT_EQ(Stored(SwitchOptions), options ^ 1);
    EXPECT_EQ(Changed(before, Settings()), std::vector<int>{ SwitchOptions });

    TKontrolkaNastaw* injector = Gui->SettingEditors().Find(9, Gui->grdpnlKonfiguracjaInstalacji);
    ASSERT_NE(injector, nullptr);
    before = Settings();
    const int was = injector->Value();
    PickAnother(injector);
    ASSERT_FALSE(HasFatalFailure());
    const int picked = injector->Value();
    ASSERT_NE(picked, was) << "another type";
    const int code = picked & 0xFF, group = ((picked >> 8) + 1) & 0xFF;
    ASSERT_TRUE(WaitFor([&] { return Stored(9) == code && Stored(10) == group; }))
        << Stored(9) << " " << Stored(10) << ", expected " << code << " " << group;
    for (int address : Changed(before, Settings()))
        EXPECT_TRUE(address == 9 || address == 10) << address;
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
