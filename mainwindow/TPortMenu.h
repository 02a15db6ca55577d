#pragma once
#include "controller/TParametryPolaczenia.h"
#include "link/TCommPortInfo.h"
#include "link/TMorvConnectComm.h"
#include "platform/vcl/TNotifyEvent.h"

#include <QUuid>
#include <functional>
#include <list>
#include <map>
#include <memory>

class TComponent;
class TCustomImageList;
class TMenuItem;
namespace DeviceClass {
class TClassImageList;
}

// The ports a controller can be reached through, kept as one list (serial
// ports, then FTDI cables, then WLAN modules, each group sorted by name) and
// shown as radio items after the anchor item of the connection menu, each
// group after a separator. An item's Tag is the port's kind, its Hint the
// port's name. The menu images are the ring marks, one icon per device
// class present and three pictures of the selected port's icon with the
// grey, amber and green ring.
class TPortMenu {
public:
    using TPortInfo = TCommEnumerator::TCommPortInfo;
    using TPortList = std::list<TPortInfo>;
    enum TPortKind : std::int32_t { pkSerial = 1, pkFtdi = 2, pkWlan = 4 };
    // The link as the selected port's ring shows it.
    enum TRing { rnClosed, rnOpen, rnConnected };
    // The class WLAN modules carry: the network adapters' setup class.
    static const QUuid WlanModuleClass;

    struct TSources {
        std::function<void(TPortList&)> SerialPorts;
        std::function<void(TPortList&)> FtdiCables;
        // Null when no WLAN-module service runs.
        std::function<const TMorvConnectComm::TModemList*()> WlanModules;
    };

    // Rings: the list whose images 0, 1 and 2 are the grey, amber and green
    // ring marks (the menu's images start as its copy).
    TPortMenu(TMenuItem* Anchor, TCustomImageList* MenuImages, const TCustomImageList* Rings,
        DeviceClass::TClassImageList* Classes);
    ~TPortMenu();

    TSources Sources;
    std::function<TConnectionParams()> Selected;
    std::function<TRing()> LinkRing;
    // A port item was clicked: the item is the sender.
    TNotifyEvent OnSelect;
    std::function<void(const QString& Text, std::uint32_t Colour)> OnLog;

    const TPortList& Ports() const { return FPorts; }
    int OverlayBase() const { return FOverlayBase; }

    // Enumerates the three sources; with OnlyWhenChanged an equal list (kind,
    // name and description, in order) leaves list and menu untouched.
    void RefreshPortList(bool OnlyWhenChanged);
    void RebuildConnectionMenu();
    void RebuildImages();
    // Gives every port item its current icon, the images rebuilt first when
    // asked.
    void UpdateIcons(bool Rebuild);
    int ImageIndex(const QUuid& ClassGuid, bool Checked);
    // Stops every rebuild: the window is going.
    void Detach() { FDetached = true; }

private:
    TPortList Enumerate() const;
    static bool SameEntries(const TPortList& A, const TPortList& B);
    TMenuItem* NextMenuItem(int& Index);
    void SetPortMenuItem(TMenuItem* Item, const TPortInfo& Port);
    static void SetPortMenuSeparator(TMenuItem* Item);
    bool IsSelected(const TPortInfo& Port) const;
    int AnchorIndex() const;

    TMenuItem* FAnchor;
    // Owns the port items: not the form, whose translation would take an
    // item's kind in its Tag for a menu text.
    std::unique_ptr<TComponent> FItemOwner;
    TCustomImageList* FImages;
    const TCustomImageList* FRings;
    DeviceClass::TClassImageList* FClasses;
    TPortList FPorts;
    std::map<QUuid, int> FClassImages;
    int FOverlayBase = -1;
    bool FDetached = false;
};
