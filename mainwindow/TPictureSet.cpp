/*
 * Decodes a run of embedded pictures on the first call to Pictures and hands out that same kept
 * vector on later calls.
 */
#include "mainwindow/TPictureSet.h"

#include "platform/rcdata/RcData.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/TPngImage.h"

TPictureSet::TPictureSet(int FirstId, int Count) : FFirstId(FirstId), FCount(Count)
{
}

TPictureSet::~TPictureSet() = default;
TPictureSet::TPictureSet(TPictureSet&&) noexcept = default;
TPictureSet& TPictureSet::operator=(TPictureSet&&) noexcept = default;

const std::vector<std::unique_ptr<TPngImage>>& TPictureSet::Pictures() const
{
    if (FPictures)
        return *FPictures;
    std::vector<std::unique_ptr<TPngImage>> pictures;
    for (int id = FFirstId; id < FFirstId + FCount; ++id) {
        const std::optional<QByteArray> data = RcData::Load(id);
        if (!data)
            throw EInvalidGraphic(QStringLiteral("The picture %1 is missing").arg(id));
        pictures.push_back(std::make_unique<TPngImage>());
        pictures.back()->LoadFromStream(*data);
    }
    // Stored only after the whole run has loaded: a throw on the way leaves FPictures empty, so
    // the next call starts again from FFirstId.
    return FPictures.emplace(std::move(pictures));
}
