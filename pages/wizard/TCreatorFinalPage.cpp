/*
 * Lays out a closing page with two wrapped messages side by side above a centred button.
 */
#include "pages/wizard/TCreatorFinalPage.h"

#include "controls/TMyPanel.h"
#include "foundation/LanguageKeys.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomGridPanel.h"

TCreatorFinalPage::TCreatorFinalPage(TComponent* AOwner) : TCreatorPage(AOwner, "CreatorFinalPage", 0, QString())
{
    TCustomGridPanel* rows = Grid(this, "GridPanel1", { 100 }, { 80, 20 });
    TCustomGridPanel* texts = SubGrid(rows, "GridPanel2", 0, 0, { 60, 40 }, { 100 });
    Panel1 = Cell(texts, "Panel1", 0, 0, 40000, QStringLiteral("Настройка установки LPG/CNG успешно завершена."));
    Panel2 = Cell(texts, "Panel2", 1, 0);
    // Tagged by hand, because TextTag, which Cell uses, would pack the key with other arguments.
    Panel2->SetTag(LanguageKeys::PackTag(11, 108, 3));
    Panel2->SetCaption(QStringLiteral("Соберите карты, двигаясь на бензине!"));
    // Cell already wraps Panel1 because of its key; Panel2 was made without one and needs it here.
    for (Vcl::Morvctrls::TMyPanel* panel : { Panel1, Panel2 })
        panel->SetWordWrap(true);
    TCustomGridPanel* buttonRow = SubGrid(rows, "GridPanel3", 0, 1, { 35, 30, 35 }, { 100 });
    Button1 = ButtonCell(buttonRow, "Button1", 1, 0, 3600, QStringLiteral("Завершить"));
}
