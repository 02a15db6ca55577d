/*
 * Fills the page with a single centred, wrapping welcome panel and gives it no header or slots.
 */
#include "pages/wizard/TCreatorStartPage.h"

#include "controls/TMyPanel.h"
#include "platform/vcl/TFont.h"

using Vcl::Morvctrls::TMyPanel;

namespace {
constexpr TColor Teal = 0x808000;
}

TCreatorStartPage::TCreatorStartPage(TComponent* AOwner) : TCreatorPage(AOwner, "CreatorStartPage", 0, QString())
{
    Panel1 = new TMyPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    Panel1->SetParent(this);
    Panel1->SetAlign(alClient);
    Panel1->SetTag(399);
    Panel1->SetCaption(QStringLiteral("Мастер настройки установки LPG/CNG. Добро пожаловать!"));
    Panel1->SetWordWrap(true);
    Panel1->SetAlignment(taCenter);
    // Detached from the parent's font first, so that the colour, weight and size set below belong
    // to this panel alone.
    Panel1->SetParentFont(false);
    Panel1->Font()->SetColor(Teal);
    Panel1->Font()->SetStyle(TFontStyles{ fsBold });
    Panel1->Font()->SetHeight(-16);
}
