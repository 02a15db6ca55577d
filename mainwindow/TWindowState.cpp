/*
 * Carries the window's remembered values between a settings store and a plain struct. Load starts
 * from the struct's own member defaults and replaces them key by key; Save writes the same keys
 * back. The two must agree on each key and on how its value is encoded, or a value saved in one
 * run is misread in the next. The port and the unit system are the values that are converted on
 * the way.
 */
#include "mainwindow/TWindowState.h"

#include "foundation/TOpcjeProgramuRejestr.h"
#include "link/TCommEnumerator.h"

TWindowState TWindowState::Load(TOpcjeProgramuRejestr& Store, const QString& Documents)
{
    // The defaults come from the member initialisers, so changing one there also changes what a
    // missing key yields here.
    const TWindowState defaults;
    TWindowState state;
    state.ConnectionKind = Store.ReadIntegerDef(QStringLiteral("1000"), defaults.ConnectionKind);
    state.PortName = Store.ReadStringDef(QStringLiteral("1002"), QString());
    state.ConnectAtStart = Store.ReadBoolDef(QStringLiteral("1010"), defaults.ConnectAtStart);
    state.PortNumber = Store.ReadIntegerDef(QStringLiteral("1001"), defaults.PortNumber);
    // For kind 1 a positive port number wins over the stored name, which is replaced by the name
    // looked up for that number. With another kind, or number 0, the name read from key 1002
    // stays. Both the kind and the number must therefore be read before this test.
    if (state.PortNumber > 0 && state.ConnectionKind == 1)
        state.PortName = TCommEnumerator::CommPortName(static_cast<quint32>(state.PortNumber), true);
    state.PetrolColour = Store.ReadIntegerDef(QStringLiteral("20"), defaults.PetrolColour);
    state.GasColour = Store.ReadIntegerDef(QStringLiteral("21"), defaults.GasColour);
    state.DifferenceColour = Store.ReadIntegerDef(QStringLiteral("22"), defaults.DifferenceColour);
    state.CursorColour = Store.ReadIntegerDef(QStringLiteral("23"), defaults.CursorColour);
    state.SelectionColour = Store.ReadIntegerDef(QStringLiteral("41"), defaults.SelectionColour);
    state.ScopeLayoutMode = Store.ReadIntegerDef(QStringLiteral("25"), defaults.ScopeLayoutMode);
    state.ScopeZeroLine = Store.ReadBoolDef(QStringLiteral("26"), defaults.ScopeZeroLine);
    // Documents stands in only while a folder's key is missing. Once Save has written the folder,
    // a later change of Documents no longer moves it.
    state.SettingsFolder = Store.ReadStringDef(QStringLiteral("12"), Documents);
    state.RecordingFolder = Store.ReadStringDef(QStringLiteral("13"), Documents);
    state.PictureFolder = Store.ReadStringDef(QStringLiteral("14"), Documents);
    state.SidePanelSizeMode = Store.ReadIntegerDef(QStringLiteral("40"), defaults.SidePanelSizeMode);
    // Stored one higher than it is held: a stored 1 gives 0 and a stored 2 gives 1. The default is
    // raised by one too, so that a missing key comes out as 0 + 1 - 1 = 0.
    state.UnitSystem = Store.ReadIntegerDef(QStringLiteral("42"), defaults.UnitSystem + 1) - 1;
    state.Language = Store.ReadIntegerDef(QStringLiteral("0"), defaults.Language);
    state.JoinSwitchSelections = Store.ReadBoolDef(QStringLiteral("RGBSwSelJn"), defaults.JoinSwitchSelections);
    state.CustomerName = Store.ReadStringDef(QStringLiteral("30"), QString());
    state.CustomerEmail = Store.ReadStringDef(QStringLiteral("31"), QString());
    state.CustomerTelephone = Store.ReadStringDef(QStringLiteral("32"), QString());
    state.AverageSpeed = Store.ReadIntegerDef(QStringLiteral("11"), defaults.AverageSpeed);
    return state;
}

void TWindowState::Save(TOpcjeProgramuRejestr& Store) const
{
    Store.WriteInteger(QStringLiteral("1000"), ConnectionKind);
    Store.WriteString(QStringLiteral("1002"), PortName);
    // The number is worked out from PortName and the PortNumber member is not written, so a change
    // of port has to be made in the name to be remembered.
    Store.WriteInteger(QStringLiteral("1001"), static_cast<std::int32_t>(TCommEnumerator::CommPortId(PortName, true)));
    Store.WriteBool(QStringLiteral("1010"), ConnectAtStart);
    Store.WriteInteger(QStringLiteral("20"), PetrolColour);
    Store.WriteInteger(QStringLiteral("21"), GasColour);
    Store.WriteInteger(QStringLiteral("22"), DifferenceColour);
    Store.WriteInteger(QStringLiteral("23"), CursorColour);
    Store.WriteInteger(QStringLiteral("41"), SelectionColour);
    Store.WriteInteger(QStringLiteral("25"), ScopeLayoutMode);
    Store.WriteBool(QStringLiteral("26"), ScopeZeroLine);
    Store.WriteString(QStringLiteral("12"), SettingsFolder);
    Store.WriteString(QStringLiteral("13"), RecordingFolder);
    Store.WriteString(QStringLiteral("14"), PictureFolder);
    Store.WriteInteger(QStringLiteral("40"), SidePanelSizeMode);
    // Undone by the subtraction in Load; the two shifts have to change together.
    Store.WriteInteger(QStringLiteral("42"), UnitSystem + 1);
    Store.WriteInteger(QStringLiteral("0"), Language);
    Store.WriteBool(QStringLiteral("RGBSwSelJn"), JoinSwitchSelections);
    Store.WriteString(QStringLiteral("30"), CustomerName);
    Store.WriteString(QStringLiteral("31"), CustomerEmail);
    Store.WriteString(QStringLiteral("32"), CustomerTelephone);
    Store.WriteInteger(QStringLiteral("11"), AverageSpeed);
}
