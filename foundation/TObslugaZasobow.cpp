/*
 * Builds a transparent bitmap from an embedded resource and hands it to the caller, who gets an
 * object even when the resource is missing or cannot be read.
 */
#include "foundation/TObslugaZasobow.h"

#include "platform/rcdata/RcData.h"
#include "platform/vcl/Exception.h"

#include <QtGlobal>

std::unique_ptr<TBitmap> TObslugaZasobow::LoadBitmapResource(int ResourceId) const
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetTransparent(true);
    if (std::optional<QByteArray> data = RcData::Load(ResourceId)) {
        try {
            bitmap->LoadFromStream(*data);
        } catch (const Exception& e) {
            qWarning("Embedded bitmap %d: %s", ResourceId, e.what());
        }
    }
    return bitmap;
}
