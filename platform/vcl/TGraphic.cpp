#include "platform/vcl/TGraphic.h"

#include "platform/vcl/EFCreateError.h"
#include "platform/vcl/EInvalidGraphic.h"

#include <QImageWriter>
#include <QSaveFile>

void TGraphic::LoadFromStream(const QByteArray& Data)
{
    QImage image;
    if (!image.loadFromData(Data, format_))
        throw EInvalidGraphic(QStringLiteral("The data is not a valid %1 picture").arg(QString::fromLatin1(format_)));
    image_ = image;
}

void TGraphic::CopyFrom(const TGraphic& Source)
{
    image_ = Source.image_;
    transparent_ = Source.transparent_;
}

void TGraphic::SaveToFile(const QString& FileName) const
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(file.errorString());
    QImageWriter writer(&file, format_);
    // A device that failed says why; the writer only that it did.
    if (!writer.write(image_))
        throw EFCreateError(file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString());
    if (!file.commit())
        throw EFCreateError(file.errorString());
}
