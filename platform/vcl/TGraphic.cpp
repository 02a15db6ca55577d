/*
 * Loads, copies and saves a picture in the one format its subclass names, with each failure raised
 * as an exception.
 */
#include "platform/vcl/TGraphic.h"

#include "platform/system/WholeWrite.h"
#include "platform/vcl/EFCreateError.h"
#include "platform/vcl/EInvalidGraphic.h"

#include <QBuffer>
#include <QImageWriter>

void TGraphic::LoadFromStream(const QByteArray& Data)
{
    // Decoding into a local image keeps the old picture when the data is bad.
    QImage image;
    if (!image.loadFromData(Data, format_))
        throw EInvalidGraphic(QStringLiteral("The data is not a valid %1 picture").arg(QString::fromLatin1(format_)));
    image_ = image;
}

void TGraphic::CopyFrom(const TGraphic& Source)
{
    // format_ is not copied, so the graphic still loads and saves in its own format.
    image_ = Source.image_;
    transparent_ = Source.transparent_;
}

void TGraphic::SaveToFile(const QString& FileName) const
{
    // The picture is made in memory first: the file's own failure comes with
    // the system's reason.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format_);
    if (!writer.write(image_))
        throw EFCreateError(writer.errorString());
    if (const std::optional<QString> failure = WholeWrite::Save(FileName, encoded.data()))
        throw EFCreateError(*failure);
}
