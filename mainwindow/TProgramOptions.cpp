/*
 * Carries the options to and from the store under fixed key names. Load and Save must agree on the
 * name of each option, or a saved value would not come back.
 */
#include "mainwindow/TProgramOptions.h"

#include "foundation/TOpcjeProgramuRejestr.h"

namespace {

QString HotKeyName(int Index)
{
    return QStringLiteral("H_KEY_%1").arg(Index);
}

} // namespace

TProgramOptions TProgramOptions::Load(TOpcjeProgramuRejestr& Store)
{
    // A fresh object supplies the fallbacks, so a default changed in the struct takes effect here
    // too. The hot keys and KeepWindowPosition are the exceptions: their fallbacks are written out
    // below.
    const TProgramOptions defaults;
    TProgramOptions options;
    for (int i = 0; i < HotKeyCount; ++i)
        options.HotKeys[i] = Store.ReadIntegerDef(HotKeyName(i), 0);
    options.SeveralInstances = Store.ReadBoolDef(QStringLiteral("33"), defaults.SeveralInstances);
    options.AskBeforeClosing = Store.ReadBoolDef(QStringLiteral("4"), defaults.AskBeforeClosing);
    // The flag was once kept under "2": a false "3" asks the old name too.
    options.KeepWindowPosition
        = Store.ReadBoolDef(QStringLiteral("3"), true) || Store.ReadBoolDef(QStringLiteral("2"), true);
    options.RememberGauges = Store.ReadBoolDef(QStringLiteral("1006"), defaults.RememberGauges);
    options.CheckForUpdates = Store.ReadBoolDef(QStringLiteral("1007"), defaults.CheckForUpdates);
    options.BluetoothAutoPairing = Store.ReadBoolDef(QStringLiteral("1005"), defaults.BluetoothAutoPairing);
    options.DigitalSwitchPanel = Store.ReadBoolDef(QStringLiteral("1011"), defaults.DigitalSwitchPanel);
    options.ErrorIndicator = Store.ReadBoolDef(QStringLiteral("1012"), defaults.ErrorIndicator);
    options.ClearMapsWithoutAsking = Store.ReadBoolDef(QStringLiteral("47"), defaults.ClearMapsWithoutAsking);
    return options;
}

void TProgramOptions::Save(TOpcjeProgramuRejestr& Store) const
{
    for (int i = 0; i < HotKeyCount; ++i)
        Store.WriteInteger(HotKeyName(i), HotKeys[i]);
    Store.WriteBool(QStringLiteral("33"), SeveralInstances);
    Store.WriteBool(QStringLiteral("4"), AskBeforeClosing);
    Store.WriteBool(QStringLiteral("3"), KeepWindowPosition);
    // Both names are written because Load takes the flag as true when either one reads true. If
    // "2" were missing, its fallback of true would turn a saved false back into true.
    Store.WriteBool(QStringLiteral("2"), KeepWindowPosition);
    Store.WriteBool(QStringLiteral("1006"), RememberGauges);
    Store.WriteBool(QStringLiteral("1007"), CheckForUpdates);
    Store.WriteBool(QStringLiteral("1005"), BluetoothAutoPairing);
    Store.WriteBool(QStringLiteral("1011"), DigitalSwitchPanel);
    Store.WriteBool(QStringLiteral("1012"), ErrorIndicator);
    Store.WriteBool(QStringLiteral("47"), ClearMapsWithoutAsking);
}
