/*
 * Holds the last icon list its loader delivered and answers index lookups from it; construction
 * already loads once through Update.
 */
#include "link/TClassImageList.h"

namespace DeviceClass {

TClassImageList::TClassImageList() : TClassImageList([] { return TDeviceClassImages::Load(); })
{
}

TClassImageList::TClassImageList(TLoader loader) : Loader(std::move(loader))
{
    Update();
}

TClassImageList::~TClassImageList() = default;

void TClassImageList::Update()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!Loader)
        return;
    if (std::unique_ptr<TDeviceClassImages> fresh = Loader())
        Images = std::move(fresh);
}

int TClassImageList::GetClassImageIndex(const QUuid& classGuid) const
{
    return Images ? Images->IndexOf(classGuid) : -1;
}

} // namespace DeviceClass
