/*
 * Reads one PNG per known setup class into two parallel lists, so the index found for a GUID also
 * selects its picture.
 */
#include "platform/devices/TDeviceClassImages.h"

#include "platform/devices/DeviceSetupClass.h"

std::unique_ptr<TDeviceClassImages> TDeviceClassImages::Load()
{
    return Load(QStringLiteral(":/deviceclass"));
}

std::unique_ptr<TDeviceClassImages> TDeviceClassImages::Load(const QString& Folder)
{
    std::unique_ptr<TDeviceClassImages> list(new TDeviceClassImages);
    for (const DeviceSetupClass::TSetupClass& setupClass : DeviceSetupClass::All()) {
        const QImage image(Folder + u'/' + setupClass.Name + QStringLiteral(".png"), "PNG");
        if (image.isNull())
            continue;
        // Both lists grow together and only after the null check; a GUID added without its picture
        // would shift every later index.
        list->Guids.append(setupClass.Guid);
        list->Images.append(image);
    }
    if (list->Images.isEmpty())
        return nullptr;
    return list;
}

int TDeviceClassImages::IndexOf(const QUuid& ClassGuid) const
{
    return ClassGuid.isNull() ? -1 : int(Guids.indexOf(ClassGuid));
}

QImage TDeviceClassImages::Image(int Index) const
{
    return Index >= 0 && Index < Images.size() ? Images.at(Index) : QImage();
}
