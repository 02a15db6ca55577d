/*
 * Collects the ports from up to three sources into one list and mirrors it as menu items after the
 * anchor. RefreshPortList replaces the list and rebuilds the menu; that rebuild makes the images
 * first, because the items take their image indexes from the class map and overlay base that
 * RebuildImages fills. UpdateIcons walks the existing items and FPorts in step, so both must keep
 * the same order. After Detach, RebuildConnectionMenu and UpdateIcons return at once.
 */
#include "mainwindow/TPortMenu.h"

#include "link/TClassImageList.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TMenuItem.h"

const QUuid TPortMenu::WlanModuleClass{ QStringLiteral("{4D36E972-E325-11CE-BFC1-08002BE10318}") };

TPortMenu::TPortMenu(TMenuItem* Anchor, TCustomImageList* MenuImages, const TCustomImageList* Rings,
    DeviceClass::TClassImageList* Classes)
    : FAnchor(Anchor)
    , FItemOwner(std::make_unique<TComponent>(nullptr))
    , FImages(MenuImages)
    , FRings(Rings)
    , FClasses(Classes)
{
}

TPortMenu::~TPortMenu() = default;

TPortMenu::TPortList TPortMenu::Enumerate() const
{
    TPortList found;
    const auto group = [&found](TPortList& Scratch, std::int32_t Kind) {
        for (TPortInfo& port : Scratch)
            port.PortKind = Kind;
        Scratch.sort();
        // The splice moves the nodes over and leaves Scratch empty, so the next source starts with
        // a clean list and its kind is not stamped on ports already grouped.
        found.splice(found.end(), Scratch);
    };
    TPortList scratch;
    if (Sources.SerialPorts)
        Sources.SerialPorts(scratch);
    group(scratch, pkSerial);
    if (Sources.FtdiCables)
        Sources.FtdiCables(scratch);
    group(scratch, pkFtdi);
    if (const TMorvConnectComm::TModemList* modules = Sources.WlanModules ? Sources.WlanModules() : nullptr) {
        for (const TMorvConnectStatus& module : *modules) {
            TPortInfo port(module.Host);
            port.DeviceDesc = QString::fromLocal8Bit(module.Config.Text2);
            port.ClassGuid = WlanModuleClass;
            port.ParentClassGuid = WlanModuleClass;
            scratch.push_back(port);
        }
        group(scratch, pkWlan);
    }
    return found;
}

bool TPortMenu::SameEntries(const TPortList& A, const TPortList& B)
{
    if (A.size() != B.size())
        return false;
    for (auto a = A.begin(), b = B.begin(); a != A.end(); ++a, ++b)
        if (a->PortKind != b->PortKind || a->Name != b->Name || a->GetDeviceDescription() != b->GetDeviceDescription())
            return false;
    return true;
}

void TPortMenu::RefreshPortList(bool OnlyWhenChanged)
{
    TPortList found = Enumerate();
    if (OnlyWhenChanged && SameEntries(FPorts, found))
        return;
    FPorts = std::move(found);
    RebuildConnectionMenu();
}

int TPortMenu::AnchorIndex() const
{
    TMenuItem* menu = FAnchor->Parent();
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i) == FAnchor)
            return i;
    // With the anchor not found, the last index makes the caller start at the end of the menu:
    // items are then appended and none are reused.
    return menu->Count() - 1;
}

TMenuItem* TPortMenu::NextMenuItem(int& Index)
{
    TMenuItem* menu = FAnchor->Parent();
    // Existing items are reused and at most one is added per call. That is enough because Index
    // grows by one each time and so never passes Count.
    if (Index >= menu->Count())
        menu->Add(new TMenuItem(FItemOwner.get()));
    return menu->Items(Index++);
}

void TPortMenu::RebuildConnectionMenu()
{
    if (FDetached)
        return;
    RebuildImages();
    int index = AnchorIndex() + 1;
    // No port kind is 0, so the first port also gets a separator before it. Two serial ports and
    // one WLAN module give separator, item, item, separator, item: index moves on by five.
    std::int32_t kind = 0;
    for (const TPortInfo& port : FPorts) {
        if (port.PortKind != kind) {
            SetPortMenuSeparator(NextMenuItem(index));
            kind = port.PortKind;
        }
        SetPortMenuItem(NextMenuItem(index), port);
    }
    TMenuItem* menu = FAnchor->Parent();
    // Items left over from a longer list are dropped from the end. The loop ends only because
    // deleting an item also takes it out of its menu.
    while (menu->Count() > index)
        delete menu->Items(menu->Count() - 1);
    if (OnLog)
        OnLog(QStringLiteral("PortList updated: SerialPorts count: %1").arg(FPorts.size()), 0xFF0000);
}

bool TPortMenu::IsSelected(const TPortInfo& Port) const
{
    const TConnectionParams selected = Selected ? Selected() : TConnectionParams{};
    return Port.PortKind == selected.PortKind && Port.Name == selected.PortName;
}

void TPortMenu::SetPortMenuItem(TMenuItem* Item, const TPortInfo& Port)
{
    const bool checked = IsSelected(Port);
    Item->SetCaption(Port.PortKind == pkFtdi
            ? QStringLiteral("%1: %2 - %3").arg(Port.Manufacturer, Port.Name, Port.GetDeviceDescription())
            : QStringLiteral("%1 - %2").arg(Port.Name, Port.GetDeviceDescription()));
    Item->SetHint(Port.Name);
    Item->SetImageIndex(ImageIndex(Port.GetDeviceGuid(), checked));
    Item->SetTag(Port.PortKind);
    Item->OnClick = OnSelect;
    Item->SetRadioItem(true);
    Item->SetChecked(checked);
}

void TPortMenu::SetPortMenuSeparator(TMenuItem* Item)
{
    Item->SetCaption(QStringLiteral("-"));
    Item->SetHint(QString());
    Item->SetImageIndex(-1);
    // Tag 0 marks a separator; UpdateIcons relies on it to tell separators from port items.
    Item->SetTag(0);
    Item->OnClick = nullptr;
    Item->SetRadioItem(true);
    Item->SetChecked(false);
}

void TPortMenu::RebuildImages()
{
    // Built aside and handed over whole, so that the menus take their
    // pictures again once rather than at every picture added.
    TCustomImageList images(nullptr);
    images.Assign(*FRings);
    for (int ring = 0; ring < 3; ++ring)
        images.Overlay(ring, ring);
    // Reset before the images are made: if no listed port is selected it stays -1, and ImageIndex
    // falls back to the plain class icon.
    FOverlayBase = -1;
    FClassImages.clear();
    int selectedImage = -1;
    for (const TPortInfo& port : FPorts) {
        const QUuid guid = port.GetDeviceGuid();
        auto found = FClassImages.find(guid);
        if (found == FClassImages.end()) {
            const TDeviceClassImages* classes = FClasses ? FClasses->ImageList() : nullptr;
            const QImage icon = classes ? classes->Image(FClasses->GetClassImageIndex(guid)) : QImage();
            // A class without a picture still takes a slot, empty.
            QImage slot = icon;
            if (slot.isNull()) {
                slot = QImage(images.Width(), images.Height(), QImage::Format_ARGB32_Premultiplied);
                slot.fill(Qt::transparent);
            }
            found = FClassImages.emplace(guid, images.Add(slot)).first;
        }
        if (IsSelected(port))
            selectedImage = found->second;
    }
    if (selectedImage >= 0) {
        // The three ringed pictures follow one another in TRing order, so ImageIndex can add the
        // ring to the base. With three ring marks and two classes Count is 5: closed is 5, open 6
        // and connected 7.
        FOverlayBase = images.Count();
        for (int ring = 0; ring < 3; ++ring)
            images.Add(images.OverlaidImage(selectedImage, ring));
    }
    FImages->Assign(images);
    for (int ring = 0; ring < 3; ++ring)
        FImages->Overlay(ring, ring);
}

int TPortMenu::ImageIndex(const QUuid& ClassGuid, bool Checked)
{
    if (Checked && FOverlayBase >= 0 && FOverlayBase < FImages->Count())
        return FOverlayBase + (LinkRing ? LinkRing() : rnClosed);
    // A class that the last RebuildImages did not meet is entered with index 0 and keeps it until
    // the map is cleared by the next rebuild.
    return FClassImages.try_emplace(ClassGuid, 0).first->second;
}

void TPortMenu::UpdateIcons(bool Rebuild)
{
    if (FDetached)
        return;
    if (Rebuild)
        RebuildImages();
    TMenuItem* menu = FAnchor->Parent();
    auto port = FPorts.begin();
    for (int i = AnchorIndex() + 1; i < menu->Count() && port != FPorts.end(); ++i) {
        TMenuItem* item = menu->Items(i);
        // A separator has no entry in FPorts, so it is passed over without moving port on;
        // otherwise the icons after it would shift by one.
        if (item->Tag() == 0)
            continue;
        item->SetImageIndex(ImageIndex(port->GetDeviceGuid(), item->Checked()));
        ++port;
    }
}
