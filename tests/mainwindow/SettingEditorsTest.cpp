// The setting editors without a controller: where they stand, what they show
// from the settings image and descriptors, and what a user's change writes.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyGridPanel.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "link/TMorvConnection.h"
#include "mainwindow/TSettingEditInput.h"
#include "mainwindow/TSettingEditorPlacements.h"
#include "mainwindow/TSettingEditors.h"
#include "mainwindow/TSettingListFill.h"
#include "pages/TFrmKalibracjaStart.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmTypSilnika.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;
using Vcl::Morvctrls::TMyComboBox;
using Vcl::Morvctrls::TMyGridPanel;
using Vcl::Morvctrls::TSpinner;

namespace {

// The tests act as the user on the editors of a main window with no controller attached, and judge
// each action by the bytes left in the model's settings image. A typical test writes bytes
// straight into that image, has the model recompute availability so that the editors refresh,
// takes a value through real mouse and key events, then compares the stored byte with what the
// editor shows. The image and the editors are shared state: bytes written directly stay unseen by
// the editors until the next refresh. Dialogs that a change may raise are caught by a scripted
// object, which has to exist before the change is made.
class SettingEditors : public GuiFixture {
protected:
    TSettingEditors& Editors() { return Gui->SettingEditors(); }
    // The same setting can have editors in several containers, 34 for example on the main pages
    // and in the switching-delay window, so Parent tells which one is meant. A missing editor is
    // reported with its index and null is still returned, because gtest's fatal ASSERT macros work
    // only in functions that return void.
    TKontrolkaNastaw* Editor(int Index, TWinControl* Parent = nullptr)
    {
        TKontrolkaNastaw* editor = Editors().Find(Index, Parent);
        EXPECT_NE(editor, nullptr) << Index;
        return editor;
    }
    // The user takes a value: picks its item from the editor's list, or
    // types it into the spinner and presses Enter.
    void Take(TKontrolkaNastaw* Editor, int Value)
    {
        // The clicks and keys below go to real widgets, so the editor has to be on show before any
        // of them is sent.
        Reveal(Editor);
        if (Editor->ListShown()) {
            Choose(Editor, Value);
            return;
        }
        const TSpinner& spinner = *Editor->Spinner();
        QLineEdit* line = spinner.Edit()->LineEdit();
        QTest::mouseClick(line, Qt::LeftButton);
        // Selecting the whole line makes the typed digits replace the old number instead of
        // joining it.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        // The spinner shows a scaled number while callers pass the stored one. With a multiplier
        // of 0.1 and an offset of 0, a stored 9 is typed as "0.9"; twelve significant digits in
        // 'g' form keep floating-point noise and trailing zeros out of the text.
        QTest::keyClicks(line,
            QString::number(static_cast<double>(Value * spinner.ValueMultiplier() + spinner.ValueOffset()), 'g', 12));
        QTest::keyClick(line, Qt::Key_Return);
    }
    int Byte(int Address) { return Model().Settings[static_cast<std::size_t>(Address)]; }
    // Bypasses the editors and their checks: the value is cut to its low eight bits and nothing on
    // screen changes until Read().
    void Set(int Address, int Value)
    {
        Model().Settings[static_cast<std::size_t>(Address)] = static_cast<std::uint8_t>(Value);
    }
    // The settings as if read: availability recomputed, every editor refreshed.
    void Read() { Model().UpdateSettingsAvailability(); }
    // The user opens the editor's list and picks the item of the value.
    void Choose(TKontrolkaNastaw* Editor, int Value)
    {
        TMyComboBox& list = *Editor->List();
        // An item's position is not its value, as lists may leave values out: in a list of 0, 2, 3
        // and 4 the value 2 stands at position 1. The search therefore goes by the value attached
        // to each item.
        int index = 0;
        while (index < list.ItemCount() && list.ItemObject(index) != Value)
            ++index;
        // A value without an item ends only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_LT(index, list.ItemCount()) << Value;
        QComboBox* combo = list.ComboBox();
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
        QAbstractItemView* view = combo->view();
        // The popup is a window of its own, and keys sent before it is exposed could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        // Home gives a known starting point whatever item was current, so exactly index presses of
        // Down reach the item: two presses for position 2.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }
};

TEST_F(SettingEditors, EveryPlacedEditorStandsInItsContainerWithItsTexts)
{
    const auto& table = SettingEditorPlacements::Table();
    ASSERT_EQ(table.size(), 169u);
    int placed = 0;
    // An entry counts only if both its window and its container exist now; a window not found
    // yields null and adds 0. The total is thus the number of editors that could have been made so
    // far.
    for (const TSettingEditorPlacement& place : table) {
        const TComponent* window = *place.Window ? Gui->FindComponent(QString::fromLatin1(place.Window)) : Gui.get();
        placed += window && window->FindComponent(QString::fromLatin1(place.Container));
    }
    // The wizard pages and the windows of later pages get theirs later.
    EXPECT_EQ(static_cast<int>(Editors().Editors().size()), placed);
    // The equality above would also hold if no container were found and no editor made, 0 against
    // 0. This lower bound rules that out.
    EXPECT_GE(placed, 89);
    for (TKontrolkaNastaw* editor : Editors().Editors())
        ASSERT_NE(editor->Parent(), nullptr);

    TKontrolkaNastaw* sensor = Editor(15, Gui->grdpnlKonfiguracjaInstalacji);
    // The tag is built from the descriptor's number: -(15 * 100) - 500900000 gives -500901500. Its
    // last five digits are the caption's key in the language file, and the hint's key is two
    // higher.
    EXPECT_EQ(sensor->Tag(), -500901500);
    EXPECT_EQ(sensor->Caption(), Gui->LanguageModule()->GetText(QStringLiteral("9"), QStringLiteral("01500")));
    EXPECT_EQ(sensor->Hint(), Gui->LanguageModule()->GetText(QStringLiteral("9"), QStringLiteral("01502")));
    EXPECT_FALSE(sensor->Caption().startsWith(u'['));
    // A bit editor takes the texts and state of its own descriptor.
    TKontrolkaNastaw* quickOff = Editor(113, Gui->grdpnlPrzelaczenieBenzyna);
    // The descriptor behind this bit is 260, not the byte's address 113, and so the tag is
    // computed from 260.
    EXPECT_EQ(quickOff->Tag(), -(260 * 100) - 500900000);
    EXPECT_EQ(quickOff->FBitIndex, 0);
    // The injector corrections show their cylinder number.
    TKontrolkaNastaw* adaptation = Editor(184, Gui->pnlAdaptacjaZubozenie);
    EXPECT_TRUE(adaptation->DetailsButton()->isVisibleTo(adaptation));
}

TEST_F(SettingEditors, AGridGivesTheFirstEmptyCellOfItsSizedColumnsAndRows)
{
    auto* grid = new TMyGridPanel(Gui.get());
    grid->SetParent(Gui->tbsTrybZaawansowany);
    grid->ColumnCollection()->Clear();
    grid->RowCollection()->Clear();
    grid->ColumnCollection()->Add(ssAbsolute, 0); // size 0: never a place
    grid->ColumnCollection()->Add(ssPercent, 100);
    grid->RowCollection()->Add(ssAbsolute, 0);
    grid->RowCollection()->Add(ssAbsolute, 30);
    grid->RowCollection()->Add(ssAbsolute, 30);
    TKontrolkaNastaw* first = Gui->CreateSettingControl(34, false, false, false, grid, -2, -1);
    TKontrolkaNastaw* second = Gui->CreateSettingControl(38, false, false, false, grid, -2, -1);
    const TControlItem* a = grid->ControlCollection()->Items(grid->ControlCollection()->IndexOf(first));
    const TControlItem* b = grid->ControlCollection()->Items(grid->ControlCollection()->IndexOf(second));
    // Column 0 and row 0 have no size, which leaves (1, 1) as the first usable cell. The first
    // editor fills it, so the second has to move down to row 2.
    EXPECT_EQ(std::pair(a->Column(), a->Row()), std::pair(1, 1));
    EXPECT_EQ(std::pair(b->Column(), b->Row()), std::pair(1, 2));
}

// Editors made in one go are laid out once, at the end: they must stand and
// look as editors laid out one by one do.
TEST_F(SettingEditors, EditorsMadeInOneGoStandAsEditorsMadeOneByOne)
{
    // Both grids get the same bounds, column and rows, so any difference between them can come
    // only from the way their editors were made. Five rows are enough for the four editors in a
    // single column.
    const auto makeGrid = [this] {
        auto* grid = new TMyGridPanel(Gui.get());
        grid->SetParent(Gui->tbsTrybZaawansowany);
        grid->SetBounds(0, 0, 420, 200);
        grid->ColumnCollection()->Clear();
        grid->RowCollection()->Clear();
        grid->ColumnCollection()->Add(ssPercent, 100);
        for (int r = 0; r < 5; ++r)
            grid->RowCollection()->Add(ssAbsolute, 30);
        return grid;
    };
    struct TMade {
        int Index;
        bool IsList;
        bool Details;
    };
    // The four entries cover each pairing of list or spinner with and without the details flag,
    // since each pairing may be laid out differently.
    const TMade made[] = { { 34, false, true }, { 0, true, false }, { 38, false, false }, { 12, true, true } };
    const auto create = [this, &made](TMyGridPanel* Grid) {
        std::vector<TKontrolkaNastaw*> editors;
        for (const TMade& m : made)
            editors.push_back(Editors().Create(m.Index, m.IsList, m.Details, false, Grid, -2, -1));
        return editors;
    };
    TMyGridPanel* singly = makeGrid();
    const std::vector<TKontrolkaNastaw*> one = create(singly);
    TMyGridPanel* together = makeGrid();
    // Layout is put off for editors created between BeginCreating() and EndCreating(), so the two
    // calls must come as a pair. The grid made singly has to be filled before this point, or its
    // editors would be held back as well.
    Editors().BeginCreating();
    const std::vector<TKontrolkaNastaw*> all = create(together);
    // Held back until the end.
    EXPECT_NE(all[1]->geometry(), one[1]->geometry());
    Editors().EndCreating();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->geometry(), one[i]->geometry()) << i;
        // The inner value widget is compared too: an editor could have the right outer rectangle
        // while its list or spinner still stood where it was before the layout.
        const QWidget* value = all[i]->ListShown() ? static_cast<QWidget*>(all[i]->List()) : all[i]->Spinner();
        const QWidget* expected = one[i]->ListShown() ? static_cast<QWidget*>(one[i]->List()) : one[i]->Spinner();
        EXPECT_EQ(value->geometry(), expected->geometry()) << i;
    }
    // Each grid is rendered by itself, so it does not matter that the two lie at the same place on
    // the page. Equal pixels also cover captions, buttons and colours, which the geometry checks
    // miss.
    EXPECT_EQ(together->grab().toImage(), singly->grab().toImage());
}

TEST_F(SettingEditors, ListsTakeTheirTextsFromTheLanguageFile)
{
    TSettingListFill fill(*Gui->LanguageModule(), Model());
    TSettingListFill::TItems items;
    // Reads items by reference and so reports the latest Fill(). The exact lists expected below
    // also show that each Fill() replaces the earlier items rather than adding to them.
    const auto values = [&items] {
        std::vector<int> v;
        for (const auto& item : items)
            v.push_back(item.Value);
        return v;
    };
    // No item for 1 in the list of 242; its texts count in steps of 300.
    fill.Fill(242, 0, -1, true, nullptr, nullptr, 0, items, 4);
    EXPECT_EQ(values(), (std::vector<int>{ 0, 2, 3, 4 }));
    EXPECT_TRUE(items[1].Text.endsWith(QStringLiteral(" 1200")));
    // The mark value gets " *"; items below the minimum are left out.
    fill.Fill(12, 2, 4, false, nullptr, nullptr, 0, items, 5);
    EXPECT_EQ(values(), (std::vector<int>{ 2, 3, 4, 5 }));
    // With a minimum of 2, position 0 holds the value 2, so the marked value 4 is at position 2
    // and its unmarked neighbour 3 at position 1.
    EXPECT_TRUE(items[2].Text.endsWith(QStringLiteral(" *")));
    EXPECT_FALSE(items[1].Text.endsWith(QStringLiteral(" *")));
    // Without texts of its own a two-state list says No and Yes.
    fill.Fill(39, 0, -1, true, nullptr, nullptr, 0, items, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Text, Gui->LanguageModule()->GetExtraText(78));
    EXPECT_EQ(items[1].Text, Gui->LanguageModule()->GetExtraText(77));
    // A hidden item starts the count again at the next step: every value once.
    fill.Fill(
        20, 0, -1, false, nullptr, [](int& N) { N = N == 0 ? -1 : N; }, 0, items, 8);
    EXPECT_EQ(values(), (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
    // A value missing from the language file gives no item.
    fill.Fill(8, 0, -1, false, nullptr, nullptr, 0, items, 5);
    // The upper bound of 5 is only a limit: the texts for 0 and 1 exist, and the values 2 to 5 are
    // dropped without an empty item in their place.
    EXPECT_EQ(values(), (std::vector<int>{ 0, 1 }));
}

TEST_F(SettingEditors, TheDisplayFormatQuotesTheUnitInEverySection)
{
    // Quotes make the unit plain text within a number format. Sections parted by a semicolon stand
    // in for one another by sign, so a unit added only to the last would be missing from positive
    // numbers. An empty format falls back to "0", and an empty unit adds no quotes.
    struct Case {
        QString format, unit, expected;
    } cases[] = {
        { QString(), QString(), QStringLiteral("0") },
        { QStringLiteral("0.00"), QStringLiteral("bar"), QStringLiteral("0.00\" bar\"") },
        { QStringLiteral("0.0;-0.0"), QStringLiteral("bar"), QStringLiteral("0.0\" bar\";-0.0\" bar\"") },
    };
    for (const Case& c : cases) {
        TNastawa setting;
        setting.Format = c.format;
        setting.Unit = c.unit;
        EXPECT_EQ(TSettingListFill::DisplayFormat(setting), c.expected);
    }
}

TEST_F(SettingEditors, AnObdSourceOfTheMafSignalTakesTheEngineLoadAmongTheUserPids)
{
    ScriptedDialogs dialogs;
    Model().Obd().SetMode(1);
    // The source is chosen in the engine-type window.
    TKontrolkaNastaw* source = Editor(20, Gui->FrmTypSilnika->grdpnlUstawieniaMaf);
    Gui->FrmTypSilnika->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->FrmTypSilnika));
    const struct {
        int Source;
        std::array<int, 4> Pids;
        const char* Fourth;
        int Stored;
    } cases[] = {
        { 4, { 0, 0, 0, 0 }, "04", 4 }, // an OBD source gets the load's PID
        { 5, { 0, 4, 0, 0 }, "", 0 },   // already read: nothing changes
        { 1, { 0, 0, 0, 4 }, "00", 0 }, // another source gives it up
        { 2, { 0, 0, 0, 7 }, "", 7 },   // a user's own PID stays
    };
    for (const auto& c : cases) {
        // The starting source always differs from the one about to be chosen, so that the choice
        // is a real change. For source 1 the start is 4, an OBD source, since that case checks
        // that the load's PID is given up.
        Set(20, c.Source == 1 ? 4 : 1);
        for (int i = 0; i < 4; ++i)
            Set(208 + i, c.Pids[static_cast<std::size_t>(i)]);
        Read();
        // Cleared after Read(), which might fill it again. An edit that is still empty at the end
        // proves that the choice left it alone, which a "00" left by the refresh would hide.
        Gui->FrmProtokolOBD->edtUserPid[3]->SetText(QString());
        Choose(source, c.Source);
        EXPECT_EQ(Byte(20), c.Source);
        EXPECT_EQ(Gui->FrmProtokolOBD->edtUserPid[3]->Text(), QString::fromLatin1(c.Fourth)) << c.Source;
        // Address 211 is the last of the four PID bytes starting at 208. In the second case the
        // load is already at 209, so 211 stays 0.
        EXPECT_EQ(Byte(211), c.Stored) << c.Source;
    }
}

TEST_F(SettingEditors, AChangeBeforeAnyDeviceAnsweredChangesOnlyTheImage)
{
    ScriptedDialogs dialogs;
    Read();
    TKontrolkaNastaw* delay = Editor(34, Gui->grdpnlPrzelaczenieGaz);
    Take(delay, 9);
    EXPECT_EQ(Byte(34), 9);
    EXPECT_EQ(Editor(34, Gui->FrmOpoznieniePrzelaczenia->grdpnl)->Value(), 9) << "the other editor follows";
    EXPECT_TRUE(Gui->MorvConnection1->GetTxQue().empty()) << "nothing is sent";

    // A bit editor changes its bit alone.
    Set(113, 0xF0);
    Read();
    TKontrolkaNastaw* external = Editor(113, Gui->FrmOpoznieniePrzelaczenia->grdpnl);
    ASSERT_EQ(external->FBitIndex, 2);
    EXPECT_EQ(external->Value(), 0);
    Take(external, 1);
    EXPECT_EQ(Byte(113), 0xF4);
    Take(external, 0);
    EXPECT_EQ(Byte(113), 0xF0);

    // The injector type is two bytes, the second one above the group.
    Set(9, 5);
    Set(10, 1);
    Read();
    EXPECT_EQ(Editors().EditorValue(*Editor(9)), 5);
    Gui->WriteSettingValue(9, 2 * 256 + 7, TWriteName(QStringLiteral("edit")));
    EXPECT_EQ(std::pair(Byte(9), Byte(10)), std::pair(7, 3));
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SettingEditors, OutOfOrderRpmIsCorrectedAndReported)
{
    Set(36, 120);
    Set(44, 50);
    Read();
    // The cases build on one another and must keep their order. The first leaves 120 at address
    // 44, which is why 40 at address 36 is then too low and is raised to 120; after that 60 at
    // address 44 lies below 120 and passes. A message of 0 means that no dialog may appear.
    struct Case {
        int address, value, stored;
        int message;
    } cases[] = {
        { 44, 130, 120, 45 }, // above the switch-over RPM: lowered to it
        { 36, 40, 120, 44 },  // below the minimum RPM on gas, now 120: raised
        { 44, 60, 60, 0 },
    };
    for (const Case& c : cases) {
        // A new script for each case starts with no messages, so the count below belongs to this
        // change alone.
        ScriptedDialogs dialogs;
        TKontrolkaNastaw* editor = Editor(c.address);
        Take(editor, c.value);
        EXPECT_EQ(Byte(c.address), c.stored) << c.address << " " << c.value;
        EXPECT_EQ(editor->Value(), c.stored);
        if (c.message) {
            ASSERT_EQ(dialogs.Messages().size(), 1u);
            EXPECT_EQ(dialogs.Messages()[0].text, Gui->LanguageModule()->GetMessageText(c.message));
            EXPECT_EQ(dialogs.Messages()[0].flags, unsigned(MB_OK | MB_ICONWARNING));
        } else
            EXPECT_TRUE(dialogs.Messages().empty());
    }
}

TEST_F(SettingEditors, TheAlgorithmChangesOnlyWhenTheUserAgrees)
{
    Set(63, 1);
    Read();
    TKontrolkaNastaw* algorithm = Editor(63, Gui->grdpnlKonfiguracjaInstalacji);
    Model().Archives().OnSaveArchiveDialog = [](const QString&, const QString&, const QString&, const QString&) {
        return QString(); // the user gives no file name: nothing is saved
    };
    // IDNO comes last because it is the only answer that changes the byte; the two cases before it
    // need the stored 1 to show that nothing was written.
    struct Case {
        int answer;
        int stored;
    } cases[] = { { IDCANCEL, 1 }, { IDYES, 1 }, { IDNO, 0 } }; // Yes: the save is refused
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        // The answer has to be queued before Take(), as the question is asked while the key press
        // is still being handled.
        dialogs.Answer(c.answer);
        Take(algorithm, 0);
        EXPECT_EQ(Byte(63), c.stored) << c.answer;
        EXPECT_EQ(algorithm->Value(), c.stored) << "the editor keeps what the controller has";
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].flags, unsigned(MB_YESNOCANCEL | MB_ICONWARNING));
    }
}

TEST_F(SettingEditors, EnablingFollowsTheDescriptorsTheArchiveAndTheObdPath)
{
    Read();
    TKontrolkaNastaw* delay = Editor(34, Gui->grdpnlPrzelaczenieGaz);
    // Shows that the editor is enabled to begin with, so that finding it disabled below is the
    // work of archive mode.
    EXPECT_TRUE(delay->Spinner()->Enabled());
    Model().SetArchiveMode(true);
    Read();
    for (TKontrolkaNastaw* editor : Editors().Editors())
        EXPECT_FALSE(editor->Spinner()->Enabled() || editor->List()->Enabled()) << editor->FSettingIndex;
    // Archive mode disables all the editors, so it has to end before the OBD checks, where one
    // mode expects an enabled list.
    Model().SetArchiveMode(false);

    // An OBD setting the model would not send is not offered.
    for (int type : { 0, 3, 1 }) {
        Model().Obd().SetMode(type);
        Read();
        TKontrolkaNastaw* protocol = Editor(192, Gui->grdpnlUstawieniaOBD);
        EXPECT_EQ(protocol->List()->Enabled(), type == 1) << type;
    }
}

TEST_F(SettingEditors, TheAdaptationPanelShowsOneOfTwoEditorsByTheAlgorithm)
{
    for (int algorithm : { 0, 1 }) {
        Set(63, algorithm);
        Read();
        // isVisibleTo() asks whether the editor would show if the panel did, so the page need not
        // be open. The two conditions are opposites: algorithm 0 shows editor 176 and algorithm 1
        // shows editor 184, never both.
        EXPECT_EQ(Editor(184, Gui->pnlAdaptacjaZubozenie)->isVisibleTo(Gui->pnlAdaptacjaZubozenie), algorithm != 0);
        EXPECT_EQ(Editor(176, Gui->pnlAdaptacjaZubozenie)->isVisibleTo(Gui->pnlAdaptacjaZubozenie), algorithm == 0);
    }
}

TEST_F(SettingEditors, WarningTintsMarkWhatNeedsAttention)
{
    struct Case {
        int address;
        TWinControl* panel;
        // Only the bytes that change from the case before; the others carry over, so the order
        // matters. At address 177 the tint needs both a 1 there and a low 178: 167 warns, 168 does
        // not, and with 177 at 0 even 130 does not.
        std::vector<std::pair<int, int>> bytes;
        bool warning;
    } cases[] = {
        { 9, Gui->grdpnlKonfiguracjaInstalacji, { { 1, 4 }, { 96, 128 }, { 97, 128 }, { 29, 0 }, { 179, 0 } }, false },
        { 9, Gui->grdpnlKonfiguracjaInstalacji, { { 97, 129 } }, true },
        { 9, Gui->grdpnlKonfiguracjaInstalacji, { { 97, 128 }, { 29, 3 } }, true },
        { 177, Gui->grdpnlPrzelaczenieGaz, { { 177, 1 }, { 178, 167 } }, true },
        { 177, Gui->grdpnlPrzelaczenieGaz, { { 178, 168 } }, false },
        { 177, Gui->grdpnlPrzelaczenieGaz, { { 177, 0 }, { 178, 130 } }, false },
        { 192, Gui->grdpnlUstawieniaOBD, { { 199, 1 } }, true },
        { 192, Gui->grdpnlUstawieniaOBD, { { 199, 0 } }, false },
    };
    for (const Case& c : cases) {
        for (const auto& [address, value] : c.bytes)
            Set(address, value);
        Read();
        TKontrolkaNastaw* editor = Editor(c.address, c.panel);
        // An editor that follows its parent's colour does not count as tinted, whatever its own
        // colour says.
        EXPECT_EQ(!editor->ParentColor() && editor->Color() == TKontrolkaNastaw::WarningColor, c.warning) << c.address;
    }
}

TEST_F(SettingEditors, InjectorCorrectionsWidenAroundTheMiddleByTheEngineType)
{
    // Each range lies evenly around 128: 128 - 26 = 102 and 128 + 26 = 154, or 50 to each side in
    // mode 3. Mode 2 comes after mode 3 to show that a widened range narrows again on the next
    // refresh.
    struct Case {
        int mode, minimum, maximum;
    } cases[] = { { 0, 102, 154 }, { 3, 78, 178 }, { 2, 102, 154 } };
    // The gas-injector window comes later: a correction editor of its own.
    Gui->CreateSettingControl(97, false, false, false, Gui->tbsKalibracja, -2, -1);
    for (const Case& c : cases) {
        Set(0, c.mode);
        Read();
        TKontrolkaNastaw* editor = Editor(97);
        EXPECT_EQ(editor->Spinner()->Min(), c.minimum) << c.mode;
        EXPECT_EQ(editor->Spinner()->Max(), c.maximum) << c.mode;
        EXPECT_EQ(editor->Caption(), QStringLiteral("     2"));
    }
}

TEST_F(SettingEditors, TheEngineTypeLocksCalibrationWithoutPressureControlAndARefreshKeepsTheUsersChoice)
{
    ScriptedDialogs dialogs;
    TCheckBox& box = *Gui->FrmKalibracjaStart->chbxBezKontroliCisnienia;
    Set(0, 0);
    Read();
    Gui->FrmKalibracjaStart->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui->FrmKalibracjaStart));
    ASSERT_FALSE(box.Checked());
    // The click lands near the left edge, on the box itself, because a click on the empty space to
    // the right of the text would not toggle it.
    QTest::mouseClick(box.CheckBox(), Qt::LeftButton, {}, QPoint(8, box.CheckBox()->height() / 2));
    ASSERT_TRUE(box.Checked());
    struct Step {
        const char* name;
        std::function<void()> act;
        bool checked, enabled;
    };
    // Each step starts from the state the last one left. Type 2 ticks and locks the box both when
    // the user picks it and when it arrives with a read, and picking type 1 unlocks it and takes
    // the tick away. The first step guards the user's own tick, which a plain refresh must not
    // reset.
    const std::vector<Step> steps{
        { "refresh keeps the tick", [&] { Read(); }, true, true },
        { "type 2 chosen", [&] { Take(Editor(0), 2); }, true, false },
        { "refresh in type 2", [&] { Read(); }, true, false },
        { "type 1 chosen", [&] { Take(Editor(0), 1); }, false, true },
        { "type 2 read", [&] { Set(0, 2), Read(); }, true, false },
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(box.Checked(), s.checked) << s.name;
        EXPECT_EQ(box.Enabled(), s.enabled) << s.name;
    }
}

TEST_F(SettingEditors, GasPressureAndErrorDeletionSayOffAtTheirEnds)
{
    Read();
    TKontrolkaNastaw* pressure = Editor(183, Gui->grdpnlPrzelaczenieBenzyna);
    const QString off = Gui->LanguageModule()->GetExtraText(84);
    Take(pressure, pressure->Spinner()->Max());
    EXPECT_TRUE(pressure->Spinner()->Edit()->Text().contains(off));
    EXPECT_EQ(pressure->Spinner()->Font()->Color(), 255);
    // One step below the top has to bring back the number and the normal text colour, so the mark
    // cannot stick once it has been shown.
    Take(pressure, pressure->Spinner()->Max() - 1);
    EXPECT_FALSE(pressure->Spinner()->Edit()->Text().contains(off));
    EXPECT_EQ(pressure->Spinner()->Font()->Color(), clWindowText);

    // The error deletion is edited only with the vehicle's OBD connected:
    // here it shows what the settings hold.
    TKontrolkaNastaw* deletion = Editor(196, Gui->grdpnlUstawieniaOBD);
    // Here "off" lies at the low end, 0, and not at the maximum as it does for the pressure.
    Set(196, 0);
    Read();
    EXPECT_TRUE(deletion->Spinner()->Edit()->Text().contains(off));
    Set(196, 5);
    Read();
    EXPECT_FALSE(deletion->Spinner()->Edit()->Text().contains(off));
}

TEST_F(SettingEditors, TextTypedIntoASpinnerIsClampedOrRefused)
{
    ScriptedDialogs dialogs;
    Read();
    TKontrolkaNastaw* delay = Editor(38, Gui->FrmOpoznieniePrzelaczenia->grdpnl);
    Reveal(delay);
    const int before = Byte(38);
    QLineEdit* line = delay->Spinner()->Edit()->LineEdit();
    // The unreadable text is tried first, while the byte still holds its value from the start. 999
    // is cut down to 50, the top of this spinner's range, and is not refused; 12 lies within the
    // range and is stored as typed.
    struct Case {
        QString text;
        int stored;
    } cases[] = { { QStringLiteral("garbage"), before }, { QStringLiteral("999"), 50 }, { QStringLiteral("12"), 12 } };
    for (const Case& c : cases) {
        QTest::mouseClick(line, Qt::LeftButton);
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, c.text);
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EQ(Byte(38), c.stored) << c.text.toStdString();
    }
}

TEST_F(SettingEditors, ARefreshNeverWritesWhatTheEditorsShow)
{
    ScriptedDialogs dialogs;
    for (int address : { 34, 36, 44, 63, 113, 0 })
        Set(address, 1);
    // Taken after the bytes are set and before the first refresh. Refreshing changes the widgets
    // from code, and if that were handled like a user's change, a clamped or corrected value would
    // find its way back into the image. Comparing the whole image also catches writes to other
    // addresses.
    const auto before = Model().Settings;
    for (int i = 0; i < 3; ++i)
        Gui->RefreshSettingControls();
    Read();
    EXPECT_EQ(Model().Settings, before);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SettingEditors, TheInjectorTypeResolvesItsGroupFromTheList)
{
    Model().InjectorTypes.clear();
    TTextEnumListItem own, variant;
    own.Text = QStringLiteral("A");
    own.Code = 5;
    variant.Text = QStringLiteral("A 2");
    variant.Code = 5;
    variant.SubIndex = 2;
    Model().InjectorTypes = { own, variant };
    // The low byte is the code and the high byte the group, where 0xFF means that the group is to
    // be looked up. 0xFF05 finds code 5 and gives group 0, although the variant shares that code;
    // 0xFF09 is not in the list and stays 255. A group that is given is returned as it is, so
    // 0x0105 yields 1 without a matching entry.
    struct Case {
        std::uint32_t value;
        int group;
    } cases[] = { { 0xFF05, 0 }, { 0x0205, 2 }, { 0xFF09, 255 }, { 0x0105, 1 } };
    for (const Case& c : cases) {
        std::uint8_t code = 0;
        EXPECT_EQ(Model().ResolveInjectorTypeCode(c.value, &code), c.group) << c.value;
        // The code is handed out even when no group is found: it started at 0, so 9 for the third
        // case can only come from the call.
        EXPECT_EQ(code, c.value & 0xFF);
    }
}

} // namespace

TEST_F(SettingEditors, InUsUnitsAPressureEditorConvertsAsTheLiveReadingsDo)
{
    // The byte counts hundredths of a bar, so 100 is the 1.0 bar converted below. The unit system
    // has to be applied before Read(), which then refreshes the editor with the new unit.
    Set(7, 100);
    Model().UnitSystem = 1;
    Model().ApplyUnitSystem();
    Read();
    const TKontrolkaNastaw* pressure = Editor(7);
    EXPECT_EQ(Model().Nastawy[7].UnitIndex, 27);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so a rounded conversion factor
    // in the editor would fail here.
    EXPECT_DOUBLE_EQ(static_cast<double>(pressure->Spinner()->Value()), TSterownik::BarToPsi(1.0));
}
