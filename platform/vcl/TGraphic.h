#pragma once
#include "platform/vcl/TObject.h"

#include <QByteArray>
#include <QImage>
#include <memory>

// A picture of one file format, held as an image. Loading decodes the data
// in the graphic's own format only and raises EInvalidGraphic when it fails.
class TGraphic : public TObject {
public:
    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value) { transparent_ = Value; }

    void LoadFromStream(const QByteArray& Data);
    // Writes the picture in the graphic's own format, whatever the name's
    // extension, through a temporary file that replaces an older one only
    // when complete; raises EFCreateError with the system's reason when it
    // cannot.
    void SaveToFile(const QString& FileName) const;
    // Takes the other graphic's picture.
    void Assign(const TGraphic& Source) { CopyFrom(Source); }
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

protected:
    explicit TGraphic(const char* Format) : format_(Format) {}
    void CopyFrom(const TGraphic& Source);
    QImage& MutableImage() { return image_; }

private:
    const char* format_;
    QImage image_;
    bool transparent_ = false;
};
