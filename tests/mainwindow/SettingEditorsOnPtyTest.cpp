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

using Vcl::Morvctrls::TKontrolkaNastaw;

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
    int Stored(int Address)
    {
        int value = -1;
        Line.WithController(
            [&](SimController& Sim) { value = static_cast<unsigned char>(Sim.Memory().Page(8, 0).at(Address)); });
        return value;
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

    // A bit editor sends its byte with only its bit changed. This
    // controller offers none of its bit settings to the user (their editors
    // are hidden), so no input reaches one: the value is handed to the
    // editor as its list would hand it.
    TKontrolkaNastaw* external = Gui->SettingEditors().Find(113);
    ASSERT_NE(external, nullptr);
    const int byte = Stored(113);
    const int bit = external->FBitIndex;
    int value = ((byte >> bit) & 1) ^ 1;
    external->FOnScroll(external, scEndScroll, value);
    ASSERT_TRUE(WaitFor([&] { return Stored(113) == (byte ^ (1 << bit)); })) << Stored(113);

    // The injector type goes out as its two bytes. This controller's list
    // offers one type only, so no input chooses another: the value is
    // written as the list's choice writes it.
    Gui->WriteSettingValue(9, 1 * 256 + 4);
    ASSERT_TRUE(WaitFor([&] { return Stored(9) == 4 && Stored(10) == 2; })) << Stored(9) << " " << Stored(10);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The installed car's controller: its limits let the user change the
// control algorithm.
class CarSettingsOnPty : public GuiOnPtyFixture {
protected:
    void SetUp() override
    {
        GuiOnPtyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Line.WithController([](SimController& Sim) { SimCar::Install(Sim); });
        Connect();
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
    TKontrolkaNastaw* algorithm = nullptr;
    for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors())
        if (editor->window() == Gui.get() && editor->FSettingIndex == 63
            && !editor->Parent()->Name().startsWith(u"Ctrl_")) {
            algorithm = editor;
            break;
        }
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

} // namespace
