#pragma once
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TGraphic.h"

#include <QPainter>
#include <memory>

// A BMP picture that can be drawn on: its canvas paints into the picture
// until the picture is read, sized or copied.
class TBitmap : public TGraphic {
public:
    TBitmap() : TGraphic("BMP") {}
    ~TBitmap() override;
    std::unique_ptr<TGraphic> Clone() const override;

    // A white picture of the size; drawing so far is dropped.
    void SetSize(int Width, int Height);
    TCanvas* Canvas();
    // The picture with every drawing so far.
    const QImage& Picture();

private:
    void EndDrawing();

    TCanvas FCanvas;
    std::unique_ptr<QPainter> FPainter;
};
