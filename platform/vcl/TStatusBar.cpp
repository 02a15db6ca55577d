/*
 * Wraps a QStatusBar docked at the bottom, without a size grip, whose one label stretches over the
 * width and is the only place the text is kept.
 */
#include "platform/vcl/TStatusBar.h"

#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int BarHeight = 19;

} // namespace

TStatusBar::TStatusBar(TComponent* AOwner) : TWrapperControl(AOwner, new QStatusBar), FText(new QLabel)
{
    auto* bar = static_cast<QStatusBar*>(Inner());
    bar->setSizeGripEnabled(false);
    bar->addWidget(FText, 1);
    resize(width(), BarHeight);
    SetAlign(alBottom);
}

QString TStatusBar::SimpleText() const
{
    return FText->text();
}

void TStatusBar::SetSimpleText(const QString& Value)
{
    FText->setText(Value);
}
