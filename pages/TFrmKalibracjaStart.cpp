/*
 * Builds the dialog in which a calibration is set up and started. The constructor lays out group
 * boxes in two columns and fills them with empty host panels, into which the setting editors are
 * placed from outside. The window does no calibrating itself: the start button passes the click to
 * the OnStart callback, and the engine speed comes as text from the EngineSpeedText callback
 * whenever ShowEngineSpeed is called.
 */
#include "pages/TFrmKalibracjaStart.h"

#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"

using FormParts::Make;
using FormParts::Place;

namespace {

constexpr int TitleTag = 11;
constexpr int EditorHeight = 28;

} // namespace

TFrmKalibracjaStart::TFrmKalibracjaStart(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmKalibracjaStart"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Настройка калибровки"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetPosition(poOwnerFormCenter);
    resize(685, 596);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);

    // The right column starts at 8 + 330 + 8 = 346 and ends at 676, about level with the
    // full-width boxes, which end at 677.
    constexpr int left = 8, gap = 8, column = 330, right = left + column + gap;
    Panel1 = Place<TGroupBox>(this, this, "Panel1", 81, QStringLiteral("Параметры калибровки"), left, 8, 669, 76);
    Memo1 = Make<TMemo>(this, Panel1, "Memo1");
    Memo1->SetAlign(alClient);
    Memo1->SetReadOnly(true);
    Memo1->SetText(QString());

    // A group's height is its rows times 28 plus 24 for the frame and caption. Three rows give
    // 108, so this box ends at 200 and the next starts at 208. A row added here means moving the
    // boxes below it.
    Panel3 = Place<TGroupBox>(this, this, "Panel3", 172, QStringLiteral("Настройки двигателя"), left, 92, column,
        3 * EditorHeight + 24);
    pnlTypSilnika = EditorHost(Panel3, "pnlTypSilnika");
    pnlIloscCylindrow = EditorHost(Panel3, "pnlIloscCylindrow");
    pnlTypWtrysku = EditorHost(Panel3, "pnlTypWtrysku");

    Panel4 = Place<TGroupBox>(this, this, "Panel4", 88, QStringLiteral("Проверка оборотов"), left, 208, column,
        3 * EditorHeight + 24);
    pnlCylindrowNaCewke = EditorHost(Panel4, "pnlCylindrowNaCewke");
    pnlPoziomObrotow = EditorHost(Panel4, "pnlPoziomObrotow");
    // This row holds a label and a read-only field of the window's own instead of a setting
    // editor.
    auto* rpmRow = EditorHost(Panel4, "pnlObroty");
    Place<TLabel>(this, rpmRow, "lblObroty", 0, QStringLiteral("RPM"), 6, 6, 150, 17);
    edtObroty = Place<TEdit>(this, rpmRow, "edtObroty", 0, QString(), 180, 3, 130, 21);
    edtObroty->SetReadOnly(true);
    edtObroty->SetText(QString());

    Panel5 = Place<TGroupBox>(this, this, "Panel5", 171, QStringLiteral("Обнаруженный тип впрыска"), left, 324, column,
        EditorHeight + 24);
    // The dash is the text shown until another one is set.
    pnlTypWtryskuWykryty = Make<TPanel>(this, Panel5, "pnlTypWtryskuWykryty", 0, QStringLiteral("-"));
    pnlTypWtryskuWykryty->SetAlign(alClient);
    pnlTypWtryskuWykryty->SetBevelOuter(bvNone);

    Panel6 = Place<TGroupBox>(this, this, "Panel6", 173, QStringLiteral("Настройки калибровки"), right, 92, column,
        4 * EditorHeight + 24);
    pnlKalibracjaAlgorytm = EditorHost(Panel6, "pnlKalibracjaAlgorytm");
    pnlWtryskiwaczGazowy = EditorHost(Panel6, "pnlWtryskiwaczGazowy");
    pnlRodzajPaliwa = EditorHost(Panel6, "pnlRodzajPaliwa");
    pnlBlokadaDotryskow = EditorHost(Panel6, "pnlBlokadaDotryskow");

    // The four-row box above is 136 high and ends at 228, so 236 keeps the gap of 8.
    Panel29 = Place<TGroupBox>(this, this, "Panel29", 115, QStringLiteral("Температура и давление калибровки"), right,
        236, column, 2 * EditorHeight + 24);
    grdpnlTempCisKalibracji = Make<TPanel>(this, Panel29, "grdpnlTempCisKalibracji");
    grdpnlTempCisKalibracji->SetAlign(alClient);
    grdpnlTempCisKalibracji->SetBevelOuter(bvNone);
    // These two hosts sit in the inner panel, so their row count starts from zero there.
    Panel37 = EditorHost(grdpnlTempCisKalibracji, "Panel37");
    Panel38 = EditorHost(grdpnlTempCisKalibracji, "Panel38");

    Panel2
        = Place<TGroupBox>(this, this, "Panel2", 60, QStringLiteral("Дополнительная информация"), left, 384, 669, 164);
    // Options are 27 apart: row 4 starts at 130 and ends at 151, inside the 164 of the box. A
    // sixth would need a taller box.
    const auto option = [this](const char* Name, int Tag, const QString& Caption, int Row) {
        return Place<TCheckBox>(this, Panel2, Name, Tag, Caption, 12, 22 + Row * 27, 640, 21);
    };
    chbxSprawdzenieNastaw = option("chbxSprawdzenieNastaw", 84, QStringLiteral("Проверка настроек"), 0);
    chbxTestPodlaczenia = option("chbxTestPodlaczenia", 85, QStringLiteral("Тест подключения"), 1);
    chbxKalibracjaWolneObroty
        = option("chbxKalibracjaWolneObroty", 82, QStringLiteral("Калибровка на холостых оборотах"), 2);
    // Checked and disabled, so the user sees this option as on but can't turn it off.
    chbxKalibracjaWolneObroty->SetChecked(true);
    chbxKalibracjaWolneObroty->SetEnabled(false);
    chbxBezKontroliCisnienia
        = option("chbxBezKontroliCisnienia", 86, QStringLiteral("Без контроля давления в коллекторе"), 3);
    chbxWszystkieWtryskiwaczeJednoczesnie
        = option("chbxWszystkieWtryskiwaczeJednoczesnie", 87, QStringLiteral("Все форсунки одновременно"), 4);

    // The two buttons end at the right edge of the boxes: this one runs from 349 to 509 and, after
    // a gap of 8, the other from 517 to 677.
    btnStartKalibracja = Place<TButton>(this, this, "btnStartKalibracja", 78, QStringLiteral("Начать калибровку"),
        677 - 2 * 160 - 8, 560, 160, 28);
    // As the default button it answers Enter, and the cancel button below answers Escape.
    btnStartKalibracja->SetDefault(true);
    btnStartKalibracja->OnClick = TNotifyEvent(this, &TFrmKalibracjaStart::btnStartKalibracjaClick);
    btnStopKalibracja
        = Place<TButton>(this, this, "btnStopKalibracja", 80, QStringLiteral("Отмена"), 677 - 160, 560, 160, 28);
    btnStopKalibracja->SetCancel(true);
    btnStopKalibracja->OnClick = TNotifyEvent(this, &TFrmKalibracjaStart::btnStopKalibracjaClick);
}

// Makes one 28-high row for an editor. The top comes from the number of controls already in
// Parent, counted before this one is added: the first host lies at 0, the second at 28. The width
// of 100 is a placeholder that alTop stretches to the parent's width.
TPanel* TFrmKalibracjaStart::EditorHost(TWinControl* Parent, const char* Name)
{
    // One editor a row, in the order the rows are made.
    auto* host
        = Place<TPanel>(this, Parent, Name, 0, QString(), 0, Parent->ControlCount() * EditorHeight, 100, EditorHeight);
    host->SetAlign(alTop);
    host->SetBevelOuter(bvNone);
    host->SetShowCaption(false);
    return host;
}

void TFrmKalibracjaStart::ShowEngineSpeed()
{
    // Without a callback the field is blanked, so no old speed stays on view.
    edtObroty->SetText(EngineSpeedText ? EngineSpeedText() : QString());
}

void TFrmKalibracjaStart::btnStartKalibracjaClick(TObject* Sender)
{
    // An unset callback makes the click do nothing. The window isn't closed here; that is left to
    // the callback.
    if (OnStart)
        OnStart(Sender);
}

void TFrmKalibracjaStart::btnStopKalibracjaClick(TObject*)
{
    Close();
}
