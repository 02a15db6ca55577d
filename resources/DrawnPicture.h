#pragma once
// The build-time picture tools draw each picture with a painter on a
// transparent square and save it as a PNG.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <functional>

// Draw paints on a Field x Field square that fills the Size x Size picture;
// false when the file cannot be written.
inline bool SaveDrawnPicture(const QString& Path, int Size, int Field, const std::function<void(QPainter&)>& Draw)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(Size) / Field, qreal(Size) / Field);
    Draw(painter);
    painter.end();
    return QDir().mkpath(QFileInfo(Path).path()) && image.save(Path, "PNG");
}
