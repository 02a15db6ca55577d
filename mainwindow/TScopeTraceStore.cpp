/*
 * Maps a trace's display to four named registry values and back. Load and Save build names through
 * ValueName from the same numbers, so they must change together.
 */
#include "mainwindow/TScopeTraceStore.h"

#include "foundation/TOpcjeProgramuRejestr.h"

namespace {

// These numbers become part of the stored names; renumbering would lose settings already kept.
enum TValue { Level = 1, Gain = 2, Colour = 3, Visible = 4 };

} // namespace

QString TScopeTraceStore::NamePattern(int Id)
{
    // The doubled percent sign survives the first formatting: id 7 gives W007%02d, and value 3
    // then makes W00703.
    return QString::asprintf("W%03d%%02d", Id);
}

QString TScopeTraceStore::ValueName(int Id, int Value)
{
    return QString::asprintf(qUtf8Printable(NamePattern(Id)), Value);
}

void TScopeTraceStore::Load(TOpcjeProgramuRejestr& Store, TScopeChannelDisplay& Display, int Id,
    const TScopeChannelDisplay& Defaults)
{
    // Display is left as it was, not set to the defaults.
    if (Id < 0)
        return;
    Display.Visible = Store.ReadBoolDef(ValueName(Id, Visible), Defaults.Visible);
    Display.Level = Store.ReadIntegerDef(ValueName(Id, Level), Defaults.Level);
    // The cast cuts off decimals, so a default of 1.6 becomes 2.1 and then 2.
    Display.Gain = Store.ReadIntegerDef(ValueName(Id, Gain), static_cast<int>(Defaults.Gain + 0.5));
    Display.Color = static_cast<TColor>(Store.ReadIntegerDef(ValueName(Id, Colour), static_cast<int>(Defaults.Color)));
}

void TScopeTraceStore::Save(TOpcjeProgramuRejestr& Store, const TScopeChannelDisplay& Display, int Id)
{
    if (Id < 0)
        return;
    Store.WriteBool(ValueName(Id, Visible), Display.Visible);
    Store.WriteInteger(ValueName(Id, Level), Display.Level);
    Store.WriteInteger(ValueName(Id, Gain), static_cast<int>(Display.Gain));
    Store.WriteInteger(ValueName(Id, Colour), static_cast<int>(Display.Color));
}
