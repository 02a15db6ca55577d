/*
 * Builds a fixed dialog from headers, editor grids and rows of a label with an edit box. The
 * constructor creates the parts in the order they are stacked, with Editors making the grids and
 * EditRow the text rows. Apart from closing, which btnZamknijOknoClick does, the window does not
 * act on its contents: it binds no handler to the two save buttons and fills in no values.
 */
#include "pages/TFrmProtokolOBD.h"

#include "controls/EditorGrid.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TSpeedButton.h"

using FormParts::Band;
using FormParts::Header;
using FormParts::Make;
using Vcl::Morvctrls::NewEditorGrid;
using Vcl::Morvctrls::TMyGridPanel;

namespace {

constexpr int ClientWidth = 537, ClientHeight = 564;
constexpr int RowHeight = 30;
constexpr int CaptionLeft = 12, CaptionWidth = 250, EditLeft = 270, EditWidth = 120;

TMyGridPanel* Editors(TComponent* Owner, TWinControl* Parent, const char* Name, int Rows)
{
    TMyGridPanel* grid = NewEditorGrid(Owner, Parent, Name, Rows, RowHeight);
    // Top-aligned controls line up by their top edge, so each new grid starts far below those
    // already there: with 4 controls in the parent it is placed at 4000, with 5 at 5000. The
    // alignment then closes the gaps. Four rows make a height of 4 * 30 + 4 = 124.
    grid->SetBounds(0, Parent->ControlCount() * 1000, Parent->Width(), Rows * RowHeight + 4);
    grid->SetAlign(alTop);
    return grid;
}

} // namespace

TFrmProtokolOBD::TFrmProtokolOBD(TComponent* AOwner) : TForm(AOwner)
{
    FormParts::FixedDialog(this, "FrmProtokolOBD", 34, QStringLiteral("Продвинутые опции OBD"), ClientWidth,
        ClientHeight);
    // This call comes first because the save button below is placed into the same pnlPrzyciski.
    btnZamknijOkno = FormParts::CloseButtonRow(this, pnlPrzyciski);
    btnZapisz = Make<TButton>(this, pnlPrzyciski, "btnZapisz", 267, QStringLiteral("Записать"));
    btnZapisz->SetBounds(ClientWidth - 256, 8, 118, 28);
    btnZapisz->SetHint(QStringLiteral("Записывает список PID пользователя"));
    btnZapisz->SetShowHint(true);
    btnZamknijOkno->OnClick = TNotifyEvent(this, &TFrmProtokolOBD::btnZamknijOknoClick);

    pnlTypSilnika = Header(this, this, "pnlTypSilnika", 179, QStringLiteral("Тип двигателя"));
    Panel8 = Header(this, this, "Panel8", 265, QStringLiteral("Выбор ECU и настройки"));
    GridPanel1 = Editors(this, this, "GridPanel1", 4);
    GridPanel2 = Editors(this, this, "GridPanel2", 1);
    grdpnlAdresECU = EditRow("grdpnlAdresECU", "lblAdresECU", "edtAdresECU", 260, QStringLiteral("Адрес ECU"), 8,
        lblAdresECU, edtAdresECU);
    spdbtnZapiszAdresECU
        = Make<TSpeedButton>(this, grdpnlAdresECU, "spdbtnZapiszAdresECU", 268, QStringLiteral("Записать"));
    // Follows the edit box after a gap of 8: 270 + 120 + 8 = 398, ending at 498 within the 537 of
    // the window.
    spdbtnZapiszAdresECU->SetBounds(EditLeft + EditWidth + 8, 3, 100, RowHeight - 6);
    Panel7 = Header(this, this, "Panel7", 266, QStringLiteral("PID, читаемые автоматически"));
    static const char* const rows[] = { "grdpnlUserPid0", "grdpnlUserPid1", "grdpnlUserPid2", "grdpnlUserPid3" };
    static const char* const labels[] = { "lblUserPid0", "lblUserPid1", "lblUserPid2", "lblUserPid3" };
    static const char* const edits[] = { "edtUserPid0", "edtUserPid1", "edtUserPid2", "edtUserPid3" };
    // One index ties everything together: row 2 gets tag 263, the caption ending in 2 and the
    // third place in each array. A PID takes at most 2 characters, the ECU address above 8.
    for (int i = 0; i < 4; ++i)
        grdpnlUserPid[i] = EditRow(rows[i], labels[i], edits[i], 261 + i, QStringLiteral("PID пользователя %1").arg(i),
            2, lblUserPid[i], edtUserPid[i]);
}

// Returns the row and hands its label and edit box back through the last two parameters, so a
// single call fills three members. Length limits how many characters can be typed.
TPanel* TFrmProtokolOBD::EditRow(const char* RowName, const char* LabelName, const char* EditName, int Tag,
    const QString& Caption, int Length, TLabel*& Label, TEdit*& Edit)
{
    TPanel* row = Band(this, this, RowName, RowHeight);
    Label = Make<TLabel>(this, row, LabelName, Tag, Caption);
    Label->SetBounds(CaptionLeft, 8, CaptionWidth, 16);
    Edit = Make<TEdit>(this, row, EditName);
    Edit->SetBounds(EditLeft, 4, EditWidth, 21);
    Edit->SetMaxLength(Length);
    return row;
}

void TFrmProtokolOBD::btnZamknijOknoClick(TObject*)
{
    Close();
}
