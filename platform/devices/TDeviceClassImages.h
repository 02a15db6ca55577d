#pragma once
#include <QImage>
#include <QList>
#include <QUuid>

#include <memory>

// The pictures of the device-setup classes, one per class: the image list the
// port menu copies its class icons from.
class TDeviceClassImages {
public:
    // The embedded pictures (":/deviceclass/<class name>.png").
    static std::unique_ptr<TDeviceClassImages> Load();
    // The pictures "<class name>.png" of a folder; null when none of the
    // known classes has a readable picture there.
    static std::unique_ptr<TDeviceClassImages> Load(const QString& Folder);

    // The index of a class's picture; -1 for a GUID without one.
    int IndexOf(const QUuid& ClassGuid) const;
    int Count() const { return int(Images.size()); }
    // The picture at an index; a null image outside the list.
    QImage Image(int Index) const;

private:
    TDeviceClassImages() = default;

    QList<QUuid> Guids;
    QList<QImage> Images;
};
