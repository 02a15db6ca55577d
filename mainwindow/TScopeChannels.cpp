/*
 * Gives a scope channel all it needs to draw one value, by the kind of its id: 256 and up are OBD
 * PIDs, 0 to 255 are the controller's live values, and the rest are flag traces. Setup resets the
 * display, lets the caller put stored choices over it, then calls Configure, which derives Shown
 * from the result. Configure leaves Display alone, so it can run again whenever the layout
 * changes.
 */
#include "mainwindow/TScopeChannels.h"

#include "controller/TSterownik.h"
#include "controller/engine/TDaneBiezace.h"
#include "controls/TScope.h"
#include "mainwindow/TLiveValueTexts.h"

namespace {

// An OBD value's id is its PID plus this, so PID 6 has id 262.
constexpr int FirstPid = 256;
// The plot takes 90 % of a trace's band at its full scale.
constexpr double BandShare = 0.9;
// Bytes from the first of item A's content to item B's content with the
// usual 10-byte item A: its content and item B's count byte.
constexpr int ItemBFromItemA = 11;
constexpr int LongStatusLayout = 2;
constexpr int FuelTrimsFirst = 262;

struct TDefault {
    int First, Last;
    TColor Colour;
    int Level;
    bool Visible;
};
// clang-format off
constexpr TDefault Defaults[] = {
    { 1, 1, 0x000000, 92, true }, { 2, 2, 0x804000, 83, true }, { 3, 3, 0x408000, 75, true },
    { 4, 4, 0x0000FF, 70, true }, { 5, 5, 0x000080, 60, true }, { 6, 6, 0x004F00, 50, true },
    { 7, 7, 0x800080, 40, true }, { 8, 8, 0xFF00FF, 30, true }, { 9, 9, 0x6EE657, 22, true },
    { 10, 10, 0xC08080, 15, true }, { 11, 11, 0xFFFF00, 10, true }, { 12, 12, 0x000000, 10, false },
    { 262, 265, 0x000000, 10, false },
};
// clang-format on

} // namespace

TScopeChannels::TScopeChannels(const TSterownik& Model, const TLiveValueTexts& Texts) : FModel(Model), FTexts(Texts)
{
}

// Injection times are settled by rule before the table is searched: odd ids are petrol, even ids
// gas, and only the first cylinder's pair, 13 and 14, starts visible. An id in neither place gets
// a visible black trace at level 0.
TScopeChannelDisplay TScopeChannels::DefaultDisplay(int Id)
{
    if (TLiveValueTexts::IsInjectionTime(Id)) {
        const bool petrol = Id % 2 != 0;
        return { 1.0, petrol ? 5 : 0, petrol ? 0x0000FF : 0xFF0000, Id == 13 || Id == 14 };
    }
    for (const TDefault& entry : Defaults)
        if (Id >= entry.First && Id <= entry.Last)
            return { 1.0, entry.Level, entry.Colour, entry.Visible };
    return { 1.0, 0, 0x000000, true };
}

void TScopeChannels::ResetDisplay(wykres& Channel) const
{
    Channel.Display = DefaultDisplay(Channel.Id);
    Channel.Shown = Channel.Display.Visible && FTexts.IsAvailable(Channel.Id);
}

// Each section starts where the one before it ends. With the short status and 4 analog inputs,
// section 1 starts 11 bytes after section 0, and any later section 11 + 2 * 4 + 1 = 20 bytes after
// it.
int TScopeChannels::LiveValueOffset(int Position, int Section) const
{
    const int base = Position + static_cast<int>(TDaneBiezace::ItemAAt) + 1;
    if (Section == 0)
        return base;
    const bool longStatus = FModel.ActiveBlock[TIdentyfikacjaSterownika::Layout] == LongStatusLayout;
    const int analog = base + ItemBFromItemA + (longStatus ? 1 : 0);
    if (Section == 1)
        return analog;
    return analog + 2 * FModel.ActiveBlock[TIdentyfikacjaSterownika::AnalogInputs] + 1;
}

std::optional<TScopeChannels::TValueForm> TScopeChannels::ValueForm(int Id) const
{
    const TParametrBiezacy* value = Id >= 0 && Id < FirstPid ? FModel.GetLiveValue(Id) : nullptr;
    if (!value)
        return std::nullopt;
    // Whether the layout has the value, whatever the line's state.
    return TValueForm{ value->Format, value->Visible };
}

void TScopeChannels::Configure(wykres& Channel, const TValueForm* Recorded) const
{
    const int id = Channel.Id;
    Channel.Name = FTexts.Name(id, 1);
    const TPidObd* pid = id >= FirstPid ? FModel.Obd().Pid(id - FirstPid) : nullptr;
    const TParametrBiezacy* value = id >= 0 && id < FirstPid ? FModel.GetLiveValue(id) : nullptr;
    if (pid) {
        Channel.Format = FTexts.MakeFormat(id);
        // The fuel trims of PIDs 6 to 9 are the record's first four bytes.
        Channel.Offset = id - FuelTrimsFirst;
        Channel.ValueType = -1;
        Channel.ValueOffset = 0.0;
        Channel.Factor = 1.0;
        // A raw byte of 255 thus reaches 0.9 of the band.
        Channel.PixelScale = BandShare / 255;
        Channel.UnitId = pid->UnitIndex;
        Channel.Shown = Channel.Display.Visible && FTexts.IsAvailable(id);
    } else if (value) {
        Channel.Format = TLiveValueTexts::MakeValueFormat(Recorded ? Recorded->Format : value->Format, value->Unit);
        Channel.Offset = LiveValueOffset(value->Position, value->Section);
        Channel.ValueType = id == 2 || id == 9 ? 1 : 0;
        Channel.ValueOffset = value->Offset;
        Channel.Factor = value->Scale;
        // A full scale of 1000 gives 0.0009 per step. Zero means no scale is known, and the test
        // avoids dividing by it.
        Channel.PixelScale = value->FullScale ? BandShare / value->FullScale : 0.0;
        Channel.UnitId = value->UnitIndex;
        // A recording may come from another layout than the model's present one, so its own
        // availability wins when given.
        Channel.Shown = Channel.Display.Visible && (Recorded ? Recorded->Available : FTexts.IsAvailable(id));
    } else {
        // An id from 0 to 255 that the model has no value for also ends here, and stays hidden
        // because only -2 and -1 are shown.
        Channel.Format = QStringLiteral("0");
        Channel.Offset = static_cast<int>(TDaneBiezace::FlagWordAt);
        Channel.ValueType = id - 1;
        Channel.ValueOffset = 0.0;
        Channel.Factor = 1.0;
        Channel.PixelScale = 1.0;
        Channel.UnitId = 0;
        Channel.Shown = id == -2 || id == -1;
    }
}

wykres* TScopeChannels::Setup(TScope& Scope, int Id, const std::function<void(wykres&)>& Stored) const
{
    wykres* channel = Scope.AddChannel(Id);
    ResetDisplay(*channel);
    if (Stored)
        Stored(*channel);
    // Must follow Stored, because Shown depends on the visibility the user kept.
    Configure(*channel);
    Scope.Repaint();
    return channel;
}

// Uses the model's own layout for every channel, and repaints once after all are done.
void TScopeChannels::ConfigureAll(TScope& Scope) const
{
    for (const int id : Scope.ChannelIds())
        Configure(*Scope.FindChannel(id));
    Scope.Repaint();
}
