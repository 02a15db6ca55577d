#pragma once
// Embedded pictures of consecutive ids, decoded when first asked for: the
// switch panel's pictures show only once a panel answers or one of its
// windows opens, so a start that shows none of them decodes none.
#include <memory>
#include <optional>
#include <vector>

class TPngImage;

class TPictureSet {
public:
    TPictureSet(int FirstId, int Count);
    ~TPictureSet();
    TPictureSet(TPictureSet&&) noexcept;
    TPictureSet& operator=(TPictureSet&&) noexcept;

    // The pictures in the order of their ids; raises EInvalidGraphic when
    // one is missing or is no picture.
    const std::vector<std::unique_ptr<TPngImage>>& Pictures() const;

private:
    int FFirstId;
    int FCount;
    mutable std::optional<std::vector<std::unique_ptr<TPngImage>>> FPictures;
};
