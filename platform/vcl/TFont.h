#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TObject.h"

#include <QFont>
#include <QString>

// The font a canvas writes text with. Height < 0 is the character height in
// pixels; Height > 0 is the cell height (ascent + descent), met by the largest
// pixel size whose cell is no taller. Size is in points at 96 pixels an inch.
class TFont : public TObject {
public:
    QString Name() const { return name_; }
    void SetName(const QString& Value);
    int Height() const { return height_; }
    void SetHeight(int Value);
    int Size() const;
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }

    const QFont& ToQFont() const;

private:
    QString name_ = QStringLiteral("Tahoma");
    int height_ = -11;
    TColor color_ = clWindowText;
    mutable QFont font_;
    mutable bool fontValid_ = false;
};
