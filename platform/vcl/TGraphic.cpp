#include "platform/vcl/TGraphic.h"

#include "platform/vcl/EInvalidGraphic.h"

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
