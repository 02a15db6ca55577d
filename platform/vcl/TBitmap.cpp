/*
 * Opens a painter on the picture when the canvas is first asked for, and closes it before the
 * picture is read, resized or destroyed.
 */
#include "platform/vcl/TBitmap.h"

#include <algorithm>

TBitmap::~TBitmap()
{
    EndDrawing();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto copy = std::make_unique<TBitmap>();
    copy->CopyFrom(*this);
    return copy;
}

void TBitmap::SetSize(int Width, int Height)
{
    EndDrawing();
    QImage image(std::max(Width, 0), std::max(Height, 0), QImage::Format_RGB32);
    image.fill(Qt::white);
    MutableImage() = image;
}

TCanvas* TBitmap::Canvas()
{
    // An empty picture gets no painter, so drawing on the returned canvas raises
    // EInvalidOperation.
    if (!FPainter && !Empty()) {
        FPainter = std::make_unique<QPainter>(&MutableImage());
        FCanvas.SetHandle(FPainter.get());
    }
    return &FCanvas;
}

const QImage& TBitmap::Picture()
{
    EndDrawing();
    return Image();
}

void TBitmap::EndDrawing()
{
    if (!FPainter)
        return;
    FCanvas.SetHandle(nullptr);
    FPainter.reset();
}
