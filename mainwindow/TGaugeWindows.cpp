/*
 * Manages the floating gauge windows, one for a live value or OBD parameter, with the window's tag
 * as the value's id. The entry list holds the windows in order of activation, the latest at the
 * end, and that order is kept when they are saved, restored and reopened. An entry's Marked flag
 * says that its window belongs on the screen, even while SetEnabled has it hidden. Showing a
 * window passes through Setup, which fits caption, scale and unit, and then UpdateValue. The
 * menu's check marks follow what Show and Hide do.
 */
#include "mainwindow/TGaugeWindows.h"

#include "controller/TSterownik.h"
#include "controls/TForm1.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/CloseFormSilently.h"
#include "mainwindow/TLiveValueTexts.h"
#include "pages/TFrmParametrBiezacy.h"
#include "platform/registry/RegistryTypes.h"
#include "platform/registry/TRegistryHive.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMenuItem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>

#include <algorithm>

namespace {

// Ids from here on stand for OBD parameters: the id less 256 is the PID, so id 268 is PID 12.
constexpr int FirstPid = 256;
constexpr int LastShownPid = 383;
// Serves both as the tag of the hide-all item and as its menu text number. It must stay clear of
// the value ids in the menu, 1 to 28 and those from 256.
constexpr int HideAllTag = 37;
constexpr int Fahrenheit = 26;
constexpr int Psi = 27;

QString GaugeDataPath(const TRegKey& Root, const QString& ProgramKey)
{
    // An empty root path gets no leading backslash. Path A and program key B give A\B\GaugeData.
    return (Root.Path.isEmpty() ? ProgramKey : Root.Path + u'\\' + ProgramKey) + QStringLiteral("\\GaugeData");
}

QByteArray RecordBytes(const TGaugeDataReg& Record)
{
    // Six 32-bit fields at offsets 0 to 20 take 24 bytes, so RecordSize must not be smaller. The
    // byte order is fixed, whatever the machine; the field order is part of the stored format.
    QByteArray bytes(TSavedGauges::RecordSize, '\0');
    const std::int32_t fields[]
        = { Record.Top, Record.Left, Record.Width, Record.Height, Record.Flags, Record.ValueId };
    for (int i = 0; i < 6; ++i)
        qToLittleEndian(fields[i], bytes.data() + 4 * i);
    return bytes;
}

} // namespace

TGaugeWindows::TGaugeWindows(TForm* Owner, const TSterownik& Model, const TLiveValueTexts& Texts,
    const TModulJezyka& Language)
    : FOwner(Owner)
    , FModel(Model)
    , FTexts(Texts)
    , FLanguage(Language)
{
}

std::vector<TForm*> TGaugeWindows::Windows() const
{
    // A copy of the pointers, so that callers can show, hide or delete windows in a loop while the
    // entry list is reordered.
    std::vector<TForm*> windows;
    for (const TEntry& entry : FEntries)
        windows.push_back(entry.Window);
    return windows;
}

std::vector<TGaugeWindows::TEntry>::iterator TGaugeWindows::EntryOf(TForm* Window)
{
    // Gives the end of the list for an unknown window. Apart from eventFilter the callers use the
    // result unchecked, so they must pass a listed window.
    return std::find_if(FEntries.begin(), FEntries.end(), [Window](const TEntry& e) { return e.Window == Window; });
}

TForm* TGaugeWindows::Find(int Id) const
{
    for (const TEntry& entry : FEntries)
        if (entry.Window->Tag() == Id)
            return entry.Window;
    return nullptr;
}

bool TGaugeWindows::Marked(TForm* Window) const
{
    // The cast only reaches the non-const lookup; nothing is changed.
    return const_cast<TGaugeWindows*>(this)->EntryOf(Window)->Marked;
}

QString TGaugeWindows::DialClass(int Id)
{
    // Injection times alternate between two layouts, odd ids with one and even ids with the other.
    if (TLiveValueTexts::IsInjectionTime(Id))
        return Id % 2 ? QStringLiteral("TForm2") : QStringLiteral("TForm3");
    // The groups 3, 4, 12 and 5, 6, 11 are also the ones that get a common scale in Setup; an id
    // moved here may need moving there.
    switch (Id) {
    case 2:
        return QStringLiteral("TForm4");
    case 3:
    case 4:
    case 12:
        return QStringLiteral("TForm5");
    case 5:
    case 6:
    case 11:
        return QStringLiteral("TForm6");
    case 7:
    case 8:
    case 9:
        return QStringLiteral("TForm7");
    case 10:
        return QStringLiteral("TForm8");
    default:
        return QStringLiteral("TForm1");
    }
}

TForm* TGaugeWindows::Create(int Id, bool Show)
{
    TForm* window;
    if (Id >= FirstPid) {
        window = new TFrmParametrBiezacy(FOwner);
    } else {
        auto* dial = new TForm1(FOwner);
        dial->TakeLayout(DialClass(Id));
        window = dial;
    }
    window->hide();
    // The text key is the id in three digits followed by 00: id 7 gives 00700.
    window->SetCaption(FLanguage.GetTextOrMark(QStringLiteral("8"), QString::asprintf("%03u00", unsigned(Id))));
    window->OnClose = TCloseEvent(this, &TGaugeWindows::Closing);
    window->SetKeyPreview(true);
    window->SetTag(Id);
    window->OnKeyDown = OnKeyDown;
    window->OnKeyUp = OnKeyUp;
    window->SetPosition(poOwnerFormCenter);
    // The filter is how an activation reaches the entry list; Save takes it off again before
    // deleting the window.
    window->installEventFilter(this);
    // The entry must exist before Show, which looks it up and sets its flags.
    FEntries.push_back({ window, false, false });
    if (Show)
        this->Show(window, true);
    else
        Setup(window);
    return window;
}

void TGaugeWindows::FitIntoScreen(TForm* Window) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const TSizeConstraints& limits = Window->Constraints();
    int width = Window->Width(), height = Window->Height();
    // A window without a usable size, such as one restored from a record of width 0, falls back to
    // the larger of its two minimum sizes.
    if (width <= 0 || height <= 0) {
        width = std::max(limits.MinWidth, Window->minimumWidth());
        height = std::max(limits.MinHeight, Window->minimumHeight());
    }
    // The size is cut first, so that the upper limits below cannot fall under the lower ones,
    // which std::clamp requires.
    width = std::min(width, area.width());
    height = std::min(height, area.height());
    // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919 a window 300
    // wide can start at 1620 at most.
    const int left = std::clamp(Window->Left(), area.left(), area.right() - width + 1);
    const int top = std::clamp(Window->Top(), area.top(), area.bottom() - height + 1);
    Window->SetBounds(left, top, width, height);
}

void TGaugeWindows::Restore(const std::map<QString, TGaugeDataReg>& Saved)
{
    for (const auto& [name, record] : Saved) {
        // Created hidden and only marked; a later SetEnabled(true) brings the marked ones up. The
        // map runs by name, so G000 comes first and the saved order returns.
        TForm* window = Create(record.ValueId, false);
        // Replaces the centring set by Create, which would override the restored position on
        // showing.
        window->SetPosition(poDesigned);
        window->SetBounds(record.Left, record.Top, record.Width, record.Height);
        FitIntoScreen(window);
        EntryOf(window)->Marked = record.Flags & 1;
    }
}

void TGaugeWindows::Show(TForm* Window, bool TrackActivation)
{
    Setup(Window);
    // With tracking off, the activation caused by Show itself does not move the entry. SetEnabled
    // needs this to reopen several windows without disturbing their order.
    EntryOf(Window)->Tracked = TrackActivation;
    Window->Show();
    // Looked up afresh, because an activation during Show can run MoveTo, which invalidates
    // earlier iterators.
    auto entry = EntryOf(Window);
    entry->Tracked = true;
    entry->Marked = true;
    CheckMenuItem(Window->Tag(), true);
}

void TGaugeWindows::Hide(TForm* Window, bool MoveToFront)
{
    // Tracking stops before the window closes, and the entry is looked up again afterwards, since
    // closing can activate another window and reorder the list.
    EntryOf(Window)->Tracked = false;
    CheckMenuItem(Window->Tag(), false);
    CloseFormSilently(Window);
    // Hidden windows lose their mark here. A caller that wants the window back later must set it
    // again after this call.
    EntryOf(Window)->Marked = false;
    if (MoveToFront)
        MoveTo(Window, true);
}

void TGaugeWindows::MoveTo(TForm* Window, bool Front)
{
    const auto entry = EntryOf(Window);
    // Copied first, because erasing invalidates the iterator.
    const TEntry moved = *entry;
    FEntries.erase(entry);
    FEntries.insert(Front ? FEntries.begin() : FEntries.end(), moved);
}

void TGaugeWindows::Closing(TObject* Sender, TCloseAction&)
{
    // A window closed by itself ends up unmarked, so enabling the gauges does not bring it back.
    Hide(static_cast<TForm*>(Sender), true);
}

bool TGaugeWindows::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::WindowActivate) {
        auto* window = static_cast<TForm*>(Watched);
        const auto entry = EntryOf(window);
        // An entry already at the end needs no move. The event is passed on in either case.
        if (entry != FEntries.end() && entry->Tracked && entry + 1 != FEntries.end())
            MoveTo(window, false);
    }
    return QObject::eventFilter(Watched, Event);
}

void TGaugeWindows::Toggle(int Id)
{
    // A hidden window is used again rather than created anew.
    TForm* window = Find(Id);
    if (!window)
        Create(Id, true);
    else if (window->isVisible())
        Hide(window, true);
    else
        Show(window, true);
}

void TGaugeWindows::SetEnabled(bool Enabled)
{
    if (Enabled) {
        for (TForm* window : Windows()) {
            const int id = window->Tag();
            // Live values are always allowed. For a PID the upper limit is tested before the bit,
            // which keeps the bit index within 0 to 127.
            const bool allowed = id < FirstPid || (id <= LastShownPid && ShownPids.test(id - FirstPid));
            if (allowed && Marked(window) && !window->isVisible()) {
                EntryOf(window)->Marked = false;
                Show(window, false);
            } else if (!allowed && window->isVisible()) {
                Hide(window, false);
                // Hide has cleared the mark; setting it again lets the window return once its PID
                // is shown.
                EntryOf(window)->Marked = true;
            }
        }
    } else {
        // Hides all windows but keeps their marks and order, from which the enabling branch
        // reopens them.
        Save(false, true, false, TRegKey(), QString());
    }
    if (FMenu)
        FMenu->SetEnabled(Enabled);
}

void TGaugeWindows::Setup(TForm* Window)
{
    if (!Window)
        return;
    const int id = Window->Tag();
    Window->SetCaption(FTexts.Name(id, 0));
    if (auto* single = qobject_cast<TFrmParametrBiezacy*>(Window)) {
        single->pnlTytul->SetCaption(FTexts.Name(id, 0));
        QString format, unit;
        if (const TPidObd* pid = FModel.Obd().Pid(id - FirstPid); pid && id >= FirstPid) {
            format = pid->Format;
            unit = pid->Unit;
        } else if (const TParametrBiezacy* value = FModel.GetLiveValue(id)) {
            format = value->Format;
            unit = value->Unit;
        }
        // The unit follows after a blank, when there is one: format %4.1f with unit V gives "%4.1f
        // V".
        single->SetSizingTemplate(unit.isEmpty() ? format : format + QLatin1Char(' ') + unit);
        UpdateValue(Window);
        return;
    }
    // Create makes only two classes of window and the other one has returned above, so the cast
    // holds.
    auto* dial = static_cast<TForm1*>(Window);
    TAdvSmoothGauge* gauge = dial->Gauge();
    const bool animation = gauge->Animation();
    // Animation is off until UpdateValue below has set the reading, so the needle does not sweep
    // across a scale that is being changed.
    gauge->SetAnimation(false);
    dial->SetGaugeText(FTexts.Name(id, 1));
    QString unit;
    if (const TParametrBiezacy* value = id < FirstPid ? FModel.GetLiveValue(id) : nullptr) {
        unit = FTexts.UnitText(id);
        const bool psi = value->UnitIndex == Psi, fahrenheit = value->UnitIndex == Fahrenheit;
        if (id == 1) {
            // Goes with the factor 0.001 in UpdateValue: a value of 2500 stands at 2.5 on the
            // dial. Change both together.
            unit = QStringLiteral("x1000 ") + unit;
        } else if (id == 3 || id == 4 || id == 12) {
            gauge->MinimumValue = 0;
            // Either scale has even steps: 80 psi in 8 divisions of 10, otherwise 5 in 10
            // divisions of 0.5.
            gauge->MaximumValue = psi ? 80 : 5;
            gauge->DivisionCount = psi ? 8 : 10;
        } else if (id == 5 || id == 6 || id == 11) {
            gauge->MinimumValue = -40;
            // From -40 to 180 Fahrenheit makes 220 in 11 divisions of 20; otherwise -40 to 80
            // makes 120 in 12 divisions of 10.
            gauge->MaximumValue = fahrenheit ? 180 : 80;
            gauge->Arc.Threshold.Span = 33;
            gauge->Arc.Threshold.Center = fahrenheit ? -5 : -20;
            gauge->DivisionCount = fahrenheit ? 11 : 12;
            gauge->SubDivisionCount = fahrenheit ? 3 : 4;
        }
    }
    dial->SetGaugeUnit(QStringLiteral("   %1 ").arg(unit));
    UpdateValue(Window);
    gauge->SetAnimation(animation);
}

void TGaugeWindows::UpdateValue(TForm* Window)
{
    const int id = Window->Tag();
    if (auto* single = qobject_cast<TFrmParametrBiezacy*>(Window)) {
        single->pnlWielkosc->SetCaption(FTexts.Format(id, true));
        return;
    }
    auto* dial = static_cast<TForm1*>(Window);
    // The limit is shared by all injection-time dials and compared at each update, so a changed
    // limit reaches every shown dial with its next value.
    if (TLiveValueTexts::IsInjectionTime(id) && dial->Gauge()->MaximumValue != ScaleLimit) {
        dial->Gauge()->MaximumValue = ScaleLimit;
        dial->Gauge()->update();
    }
    dial->SetGaugeValue(FTexts.DisplayValue(id) * (id == 1 ? 0.001 : 1.0));
}

void TGaugeWindows::UpdateShownValues()
{
    // Hidden windows can lag behind, since Show runs Setup, which updates the value before the
    // window appears.
    for (const TEntry& entry : FEntries)
        if (entry.Window->isVisible())
            UpdateValue(entry.Window);
}

// Without Release the windows are only hidden, Keep preserving their marks, and Root goes unused.
// With Release they are deleted, and their records are stored only if both Keep and Remember are
// set; otherwise the stored ones are removed.
void TGaugeWindows::Save(bool Release, bool Keep, bool Remember, const TRegKey& Root, const QString& ProgramKey)
{
    if (!Release) {
        for (TForm* window : Windows()) {
            // Read before Hide clears it.
            const bool marked = Marked(window);
            Hide(window, false);
            if (Keep)
                EntryOf(window)->Marked = marked;
        }
        return;
    }
    // With no windows and no stored key there is nothing to write or remove, so the registry is
    // left untouched.
    if (Root && (!FEntries.empty() || Root.Root->Hive().KeyExists(GaugeDataPath(Root, ProgramKey)))) {
        const QString path = GaugeDataPath(Root, ProgramKey);
        std::vector<TRegistryValue> records;
        if (Keep && Remember)
            for (const TEntry& entry : FEntries) {
                const TForm* window = entry.Window;
                // Hidden windows are recorded too, with flag 0, so their places survive as well.
                const QRect frame = window->frameGeometry();
                records.push_back({ Registry::REG_BINARY,
                    RecordBytes({ frame.top(), frame.left(), window->Width(), window->Height(), entry.Marked ? 1 : 0,
                        static_cast<std::int32_t>(window->Tag()) }) });
            }
        // A failing write is not reported: the windows go all the same.
        Root.Root->Change([&](TRegistryHive& Hive) {
            // Removing the whole key first leaves no surplus records: going from five windows to
            // three would otherwise keep G003 and G004. With no records the key stays away.
            Hive.DeleteTree(path);
            if (records.empty())
                return true;
            Hive.CreateKey(path);
            // Three digits make the order by name equal the list order, G009 before G010, on which
            // Restore relies.
            for (std::size_t i = 0; i < records.size(); ++i)
                Hive.SetValue(path, QString::asprintf("G%03u", unsigned(i)), records[i]);
            return true;
        });
    }
    for (TForm* window : Windows()) {
        // The tag is needed for the menu, so this comes before the deletion.
        CheckMenuItem(window->Tag(), false);
        window->removeEventFilter(this);
        delete window;
    }
    FEntries.clear();
}

void TGaugeWindows::BindMenu(TMenuItem* Menu)
{
    FMenu = Menu;
}

void TGaugeWindows::BuildMenu(const std::vector<int>& ObdIds)
{
    if (!FMenu)
        return;
    int index = 0;
    // Takes the existing items in turn and adds one only when they run out, so a reused item still
    // carries its old tag, check mark and handler. Each use below must set all three.
    const auto next = [this, &index]() {
        if (index == FMenu->Count()) {
            auto* item = new TMenuItem(FMenu);
            FMenu->Add(item);
        }
        return FMenu->Items(index++);
    };
    const auto valueItem = [&](int Id) {
        TMenuItem* item = next();
        item->SetTag(Id);
        const TForm* window = Find(Id);
        item->SetChecked(window && window->isVisible());
        item->OnClick = TNotifyEvent(this, &TGaugeWindows::MenuClick);
    };
    for (int id = 1; id <= 28; ++id)
        if (const TParametrBiezacy* value = FModel.GetLiveValue(id); value && value->Visible)
            valueItem(id);
    for (const int id : ObdIds)
        valueItem(id);
    TMenuItem* separator = next();
    separator->SetCaption(QStringLiteral("-"));
    // Tag 0 makes TranslateMenu pass over the separator, whose dash would otherwise be replaced.
    separator->SetTag(0);
    separator->SetChecked(false);
    separator->OnClick = TNotifyEvent();
    TMenuItem* hideAll = next();
    hideAll->SetTag(HideAllTag);
    hideAll->SetChecked(false);
    hideAll->OnClick = TNotifyEvent(this, &TGaugeWindows::HideAllClick);
    // A deleted item leaves the menu, which lowers Count and ends the loop. With 12 old items and
    // 9 used now, the last 3 go.
    while (FMenu->Count() > index)
        delete FMenu->Items(FMenu->Count() - 1);
    TranslateMenu();
    // Also reopens marked windows, so ShownPids must be up to date before the menu is built.
    SetEnabled(true);
}

void TGaugeWindows::TranslateMenu()
{
    if (!FMenu)
        return;
    for (int i = 0; i < FMenu->Count(); ++i) {
        TMenuItem* item = FMenu->Items(i);
        const int tag = item->Tag();
        if (tag == 0)
            continue;
        const QString caption = tag == HideAllTag
            ? FLanguage.GetMenuText(HideAllTag)
            : FLanguage.GetTextOrMark(QStringLiteral("8"), QString::asprintf("%03u00", unsigned(tag)));
        // The ampersand of an access key is left out of the comparison, so an item differing only
        // by it is not rewritten.
        if (QString(item->Caption()).remove(QLatin1Char('&')) != caption)
            item->SetCaption(caption);
    }
}

void TGaugeWindows::CheckMenuItem(int Id, bool Checked)
{
    if (!FMenu)
        return;
    // An id without a menu item is passed over silently, as for a restored gauge whose value the
    // menu does not list.
    for (int i = 0; i < FMenu->Count(); ++i)
        if (FMenu->Items(i)->Tag() == Id) {
            FMenu->Items(i)->SetChecked(Checked);
            return;
        }
}

void TGaugeWindows::MenuClick(TObject* Sender)
{
    Toggle(static_cast<TMenuItem*>(Sender)->Tag());
}

void TGaugeWindows::HideAllClick(TObject*)
{
    // Marks are dropped here, so a later enabling leaves the windows hidden; they stay in the list
    // and reopen from the menu with their size.
    Save(false, false, false, TRegKey(), QString());
}
