#include "platform/vcl/TGraphic.h"

#include "platform/vcl/EFCreateError.h"
#include "platform/vcl/EInvalidGraphic.h"

#include <QImageWriter>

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
    QImageWriter writer(FileName, format_);
    if (!writer.write(image_))
        throw EFCreateError(
            QStringLiteral("Cannot write the picture to \"%1\": %2").arg(FileName, writer.errorString()));
}
