/*
 * Keeps the glyph image and shows it on the push button at its own size; a null image clears the
 * icon.
 */
#include "platform/vcl/TBitBtn.h"

#include <QPixmap>
#include <QPushButton>

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner)
{
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(const QImage& Value)
{
    FGlyph = Value;
    Button()->setIcon(Value.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Value)));
    Button()->setIconSize(Value.size());
}
