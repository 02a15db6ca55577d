/*
 * Builds a dialog with a mode box and eight check boxes, and keeps the boxes and the Next button
 * consistent with each other. The boxes share one click handler, which leads to UpdateNextButton;
 * ApplyModeSelection and DoShow set the boxes themselves and then call the same method. FUpdating
 * is raised around those changes so that the clicks they may cause do not come back in. The window
 * ends with mrOk or mrCancel as its modal result, and the caller reads the choice from the boxes.
 */
#include "pages/TFrmOdczytWgrywanieUstawien.h"

#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TModalResult.h"

#include <algorithm>

using FormParts::Place;

namespace {

constexpr int TitleTag = 19;

} // namespace

TFrmOdczytWgrywanieUstawien::TFrmOdczytWgrywanieUstawien(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmOdczytWgrywanieUstawien"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Работа с файлом настроек"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetFormStyle(fsStayOnTop);
    SetPosition(poOwnerFormCenter);
    resize(319, 355);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);

    constexpr int left = 8, width = 303, boxLeft = 12, boxWidth = 280, row = 22;
    Panel11 = Place<TGroupBox>(this, this, "Panel11", 155, QStringLiteral("Режим"), left, 6, width, 50);
    cbxTrybPracy = Place<TComboBox>(this, Panel11, "cbxTrybPracy", 0, QString(), boxLeft, 20, boxWidth, 21);

    Panel1 = Place<TGroupBox>(this, this, "Panel1", 156, QStringLiteral("Записываемые настройки"), left, 62, width, 66);
    chbxNastawy
        = Place<TCheckBox>(this, Panel1, "chbxNastawy", 159, QStringLiteral("Настройки"), boxLeft, 18, boxWidth, 19);
    chbxInformacjeAuta = Place<TCheckBox>(this, Panel1, "chbxInformacjeAuta", 31, QStringLiteral("Данные автомобиля"),
        boxLeft, 18 + row, boxWidth, 19);

    Panel2 = Place<TGroupBox>(this, this, "Panel2", 166, QStringLiteral("Записываемые карты"), left, 134, width, 66);
    chbxMB = Place<TCheckBox>(this, Panel2, "chbxMB", 160, QStringLiteral("Карта бензина"), boxLeft, 18, boxWidth, 19);
    chbxMG
        = Place<TCheckBox>(this, Panel2, "chbxMG", 161, QStringLiteral("Карта газа"), boxLeft, 18 + row, boxWidth, 19);

    Panel3
        = Place<TGroupBox>(this, this, "Panel3", 167, QStringLiteral("Записываемые коррекции"), left, 206, width, 110);
    chbxKObroty = Place<TCheckBox>(this, Panel3, "chbxKObroty", 162, QStringLiteral("Коррекция по оборотам"), boxLeft,
        18, boxWidth, 19);
    chbxKTempRed = Place<TCheckBox>(this, Panel3, "chbxKTempRed", 163,
        QStringLiteral("Коррекция по температуре редуктора"), boxLeft, 18 + row, boxWidth, 19);
    chbxKTempGazu = Place<TCheckBox>(this, Panel3, "chbxKTempGazu", 164,
        QStringLiteral("Коррекция по температуре газа"), boxLeft, 18 + 2 * row, boxWidth, 19);
    chbxKCisGaz = Place<TCheckBox>(this, Panel3, "chbxKCisGaz", 165, QStringLiteral("Коррекция по давлению газа"),
        boxLeft, 18 + 3 * row, boxWidth, 19);

    // The buttons are 92 wide and end with the group boxes: Next covers 119 to 211 and Cancel 219
    // to 311, which is 8 + 303.
    btnDalej = Place<TButton>(this, this, "btnDalej", 157, QStringLiteral("Далее"), 319 - 2 * 96 - 8, 322, 92, 26);
    btnDalej->SetDefault(true);
    btnDalej->OnClick = TNotifyEvent(this, &TFrmOdczytWgrywanieUstawien::btnDalejClick);
    btnAnuluj = Place<TButton>(this, this, "btnAnuluj", 158, QStringLiteral("Отмена"), 319 - 96 - 4, 322, 92, 26);
    btnAnuluj->SetCancel(true);
    btnAnuluj->OnClick = TNotifyEvent(this, &TFrmOdczytWgrywanieUstawien::btnAnulujClick);

    // The order matters twice: Parts() hands it out as the numbering of the parts, and
    // UpdateNextButton takes the entries from index 4 on as the corrections.
    FParts = { chbxNastawy, chbxInformacjeAuta, chbxMB, chbxMG, chbxKObroty, chbxKTempRed, chbxKTempGazu, chbxKCisGaz };
    for (TCheckBox* box : FParts)
        box->OnClick = TNotifyEvent(this, &TFrmOdczytWgrywanieUstawien::chbxNastawyClick);
}

// Has to be called after the mode changes, since the constructor binds no handler to cbxTrybPracy.
// Choosing upload starts with nothing checked; read mode disables the boxes but leaves their
// checks as they are.
void TFrmOdczytWgrywanieUstawien::ApplyModeSelection()
{
    const bool upload = cbxTrybPracy->ItemIndex() != tmRead;
    FUpdating = true;
    for (TCheckBox* box : FParts) {
        box->SetEnabled(upload);
        if (upload)
            box->SetChecked(false);
    }
    FUpdating = false;
    UpdateNextButton();
}

void TFrmOdczytWgrywanieUstawien::UpdateNextButton()
{
    // Reading needs no part chosen, so Next is free. Returning here also keeps chbxNastawy
    // disabled, which the code below would enable again.
    if (cbxTrybPracy->ItemIndex() != tmUpload) {
        btnDalej->SetEnabled(true);
        return;
    }
    // Corrections are written only together with the settings.
    const bool correction = std::any_of(FParts.begin() + 4, FParts.end(), [](TCheckBox* b) { return b->Checked(); });
    // Checking chbxNastawy from here may raise its click, which would call this method again while
    // it is still running.
    FUpdating = true;
    if (correction)
        chbxNastawy->SetChecked(true);
    FUpdating = false;
    // While a correction is checked the settings box is checked and locked. Once the last
    // correction is cleared it can be changed again, but it stays checked until the user clears
    // it.
    chbxNastawy->SetEnabled(!correction);
    btnDalej->SetEnabled(std::any_of(FParts.begin(), FParts.end(), [](TCheckBox* b) { return b->Checked(); }));
}

void TFrmOdczytWgrywanieUstawien::DoShow()
{
    ApplyModeSelection();
    // ApplyModeSelection clears the boxes in upload mode alone, so they are cleared here for both
    // modes; the window does not open with choices from its last use.
    FUpdating = true;
    for (TCheckBox* box : FParts)
        box->SetChecked(false);
    FUpdating = false;
    UpdateNextButton();
    TForm::DoShow();
}

// Serves all eight boxes, not just chbxNastawy.
void TFrmOdczytWgrywanieUstawien::chbxNastawyClick(TObject*)
{
    if (!FUpdating)
        UpdateNextButton();
}

void TFrmOdczytWgrywanieUstawien::btnDalejClick(TObject*)
{
    SetModalResult(mrOk);
    Close();
}

void TFrmOdczytWgrywanieUstawien::btnAnulujClick(TObject*)
{
    SetModalResult(mrCancel);
    Close();
}
