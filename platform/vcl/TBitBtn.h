#pragma once
#include "platform/vcl/TButton.h"

#include <QImage>

// A push button with a picture left of its caption.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& Value);

private:
    QImage FGlyph;
};
