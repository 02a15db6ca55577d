#pragma once
#include "platform/devices/TDeviceClassImages.h"

#include <QUuid>

#include <functional>
#include <memory>

namespace DeviceClass {

// The icons of the device-setup classes, from which the port menu takes the
// icon of each port's class. Kept across device changes: a reload that fails
// leaves the list as it was.
class TClassImageList {
public:
    using TLoader = std::function<std::unique_ptr<TDeviceClassImages>()>;

    TClassImageList();
    // With another source of the pictures (tests).
    explicit TClassImageList(TLoader loader);
    virtual ~TClassImageList();

    // Loads a fresh list; on failure the current one stays.
    void Update();
    // The image index of a class in ImageList(); -1 for a GUID that is no
    // setup class or without a list.
    int GetClassImageIndex(const QUuid& classGuid) const;
    // The list itself, owned here and valid until the next successful
    // Update; null while no list could be loaded.
    const TDeviceClassImages* ImageList() const { return Images.get(); }

private:
    TLoader Loader;
    std::unique_ptr<TDeviceClassImages> Images;
};

} // namespace DeviceClass
