// The program options and the window state as the registry keeps them.
#include "controls/TSpinner.h"
#include "foundation/SystemServices.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TEdit.h"
#include "tests/mainwindow/GuiFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using Options = GuiFixture;

// Checks how the program options and the window state pass between memory and the registry key.
// The tests load, apply and save through the main window, and use OpenKey() to plant or inspect
// stored values beside it. Loading fills two structures, so most tests call
// LoadCurrentProgramOptions and LoadWindowState together before they look at ProgramOptions() or
// WindowState(). Applying changes the running program, while SaveAllOptions is called where a
// later load has to find the values.
TEST_F(Options, AnEmptyKeyGivesTheDefaults)
{
    Gui->LoadCurrentProgramOptions();
    Gui->LoadWindowState();
    const TProgramOptions& options = Gui->ProgramOptions();
    EXPECT_EQ(options.HotKeys, (std::array<std::int32_t, 11>{}));
    EXPECT_FALSE(options.SeveralInstances);
    EXPECT_TRUE(options.AskBeforeClosing);
    EXPECT_TRUE(options.KeepWindowPosition);
    EXPECT_TRUE(options.RememberGauges);
    EXPECT_TRUE(options.CheckForUpdates);
    EXPECT_TRUE(options.BluetoothAutoPairing);
    EXPECT_TRUE(options.DigitalSwitchPanel);
    EXPECT_FALSE(options.ErrorIndicator);
    EXPECT_FALSE(options.ClearMapsWithoutAsking);

    const TWindowState& state = Gui->WindowState();
    // The settings, recording and picture folders share this one default when nothing is stored.
    const QString documents = SystemServices::GetDocumentsFolder() + QStringLiteral("/PELM-VUSK");
    EXPECT_EQ(state.Language, 3);
    EXPECT_EQ(state.ConnectionKind, 0);
    EXPECT_EQ(state.PetrolColour, 255);
    EXPECT_EQ(state.GasColour, 0xFF0000);
    EXPECT_EQ(state.DifferenceColour, 0xA600);
    EXPECT_EQ(state.CursorColour, 160);
    EXPECT_EQ(state.SelectionColour, 0x8000);
    EXPECT_EQ(state.ScopeLayoutMode, 1);
    EXPECT_TRUE(state.ScopeZeroLine);
    EXPECT_EQ(state.SettingsFolder, documents);
    EXPECT_EQ(state.RecordingFolder, documents);
    EXPECT_EQ(state.PictureFolder, documents);
    EXPECT_EQ(state.UnitSystem, 0);
    EXPECT_EQ(Gui->edtInfoKMH->Position(), 50);
}

// Table of odd stored values: store writes them into an emptied key, and holds judges the two
// structures loaded afterwards, so a case may concern either one.
TEST_F(Options, StoredValuesOfTheWrongTypeOrOutOfRangeGiveDefaults)
{
    struct Case {
        const char* what;
        std::function<void(TOpcjeProgramuRejestr&)> store;
        std::function<bool(const TProgramOptions&, const TWindowState&)> holds;
    };
    // The position flag depends on two values: "3" false with "2" absent still keeps the position,
    // and only both false turn it off. Kind 1 with number 5 builds the name COM5, while the
    // unknown kind 99 takes the text of "1002" unchanged.
    const Case cases[] = {
        { "\"3\" off and \"2\" missing keeps the position", [](TOpcjeProgramuRejestr& R) { R.WriteBool("3", false); },
            [](const TProgramOptions& O, const TWindowState&) { return O.KeepWindowPosition; } },
        { "both off", [](TOpcjeProgramuRejestr& R) { R.WriteBool("3", false), R.WriteBool("2", false); },
            [](const TProgramOptions& O, const TWindowState&) { return !O.KeepWindowPosition; } },
        { "a flag stored as text", [](TOpcjeProgramuRejestr& R) { R.WriteString("4", "0"); },
            [](const TProgramOptions& O, const TWindowState&) { return O.AskBeforeClosing; } },
        { "a colour stored as a double", [](TOpcjeProgramuRejestr& R) { R.WriteFloat("20", 1.0); },
            [](const TProgramOptions&, const TWindowState& S) { return S.PetrolColour == 255; } },
        { "garbage bytes as the language", [](TOpcjeProgramuRejestr& R) { R.WriteBinaryData("0", "\x01\x02", 2); },
            [](const TProgramOptions&, const TWindowState& S) { return S.Language == 3; } },
        { "COM port 5 restored from its number",
            [](TOpcjeProgramuRejestr& R) { R.WriteInteger("1000", 1), R.WriteInteger("1001", 5); },
            [](const TProgramOptions&, const TWindowState& S) { return S.PortName == QStringLiteral("COM5"); } },
        { "connection kind 99 keeps its name",
            [](TOpcjeProgramuRejestr& R) { R.WriteInteger("1000", 99), R.WriteString("1002", "ttyUSB0"); },
            [](const TProgramOptions&, const TWindowState& S) { return S.PortName == QStringLiteral("ttyUSB0"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the values of earlier cases would stay stored, and a later case could pass
        // or fail because of them.
        OpenKey()->DeleteKey(QStringLiteral("\\") + TFrmGui::OptionsKey);
        c.store(*OpenKey());
        Gui->LoadCurrentProgramOptions();
        Gui->LoadWindowState();
        EXPECT_TRUE(c.holds(Gui->ProgramOptions(), Gui->WindowState()));
    }
}

TEST_F(Options, WhatIsSavedIsReadBack)
{
    Gui->LoadWindowState();
    Gui->edtImieNazwisko->SetText(QStringLiteral("Ivan Petrov"));
    Gui->edtInfoKMH->SetPosition(70);
    TProgramOptions options;
    // The modifier bit sits above the key code: 'K' is 0x4B, so the stored number is 0x2004B.
    options.HotKeys[3] = 0x20000 | 'K';
    options.ErrorIndicator = true;
    Gui->ApplyProgramOptions(options);
    Gui->SaveAllOptions();

    // Blank the name and the options in memory first; otherwise the comparison below would succeed
    // even if loading did nothing.
    Gui->edtImieNazwisko->SetText(QString());
    Gui->ApplyProgramOptions(TProgramOptions());
    Gui->LoadCurrentProgramOptions();
    Gui->LoadWindowState();
    EXPECT_EQ(Gui->ProgramOptions(), options);
    EXPECT_EQ(Gui->edtImieNazwisko->Text(), QStringLiteral("Ivan Petrov"));
    EXPECT_EQ(Gui->edtInfoKMH->Position(), 70);
}

TEST_F(Options, ApplyingOptionsReachesTheModelAndTheSeveralInstancesFlagAtOnce)
{
    TProgramOptions options;
    options.DigitalSwitchPanel = false;
    options.SeveralInstances = true;
    Gui->ApplyProgramOptions(options);
    EXPECT_EQ(Model().DigitalSwitchPanel, 0);
    // Nothing was saved here, so the value must have been written by applying. The fallback is
    // false, which makes a missing value fail the check.
    EXPECT_TRUE(OpenKey()->ReadBoolDef("33", false));
}

TEST_F(Options, DeletingAllSettingsAsksAndReloadsTheDefaults)
{
    TProgramOptions options;
    options.AskBeforeClosing = false;
    Gui->ApplyProgramOptions(options);
    Gui->SaveAllOptions();

    ScriptedDialogs dialogs;
    dialogs.Answer(IDCANCEL);
    MenuClicks::Click(Gui->Skasujustawienia1);
    // The fallback is true, so a deleted value would read as true and be noticed; false can only
    // come from the value saved above.
    EXPECT_FALSE(OpenKey()->ReadBoolDef("4", true)) << "cancelled: nothing deleted";

    // No second answer is scripted, and the deletion is expected to go ahead this time.
    MenuClicks::Click(Gui->Skasujustawienia1);
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].text,
        QStringLiteral(
            "Хотите ли удалить все настройки программы ?? Это приведёт к необходимости перезапуска программы."));
    EXPECT_TRUE(Gui->ProgramOptions().AskBeforeClosing);
    // A registry object of its own looks at the key, opened with false so that the check does not
    // create what it is looking for.
    TOpcjeProgramuRejestr check;
    check.SetRootKey(Root());
    ASSERT_TRUE(check.OpenKey(TFrmGui::OptionsKey, false)) << "the key is there";
    std::int32_t value = 0;
    EXPECT_FALSE(check.TryReadInteger("4", value)) << "and empty";
}

} // namespace
