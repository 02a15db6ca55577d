/*
 * Adds a band with a caption on the left and a value on the right to the base settings window, and
 * a note.
 */
#include "pages/TFrmTypWtrysku.h"

#include "platform/vcl/TCustomPanel.h"

TFrmTypWtrysku::TFrmTypWtrysku(TComponent* AOwner)
    : TFrmGrupaNastaw(AOwner, "FrmTypWtrysku", 4, QStringLiteral("Обнаружение типа впрыска"), 3)
{
    SetFormStyle(fsStayOnTop);
    pnlWykryty = Band(this, "pnlWykryty", RowHeight);
    pnlWykryty->SetTag(59);
    pnlWykryty->SetCaption(QStringLiteral("Обнаруженный тип впрыска"));
    pnlWykryty->SetAlignment(taLeftJustify);
    pnlWykrytyTypWtrysku = new TPanel(this);
    pnlWykrytyTypWtrysku->SetName(QStringLiteral("pnlWykrytyTypWtrysku"));
    pnlWykrytyTypWtrysku->SetParent(pnlWykryty);
    // Stands until a detected type is written here.
    pnlWykrytyTypWtrysku->SetCaption(QStringLiteral("-"));
    pnlWykrytyTypWtrysku->SetBevelOuter(bvLowered);
    // The width set here is the half of the band that alRight then keeps.
    pnlWykrytyTypWtrysku->SetBounds(pnlWykryty->Width() / 2, 0, pnlWykryty->Width() / 2, RowHeight);
    pnlWykrytyTypWtrysku->SetAlign(alRight);
    Memo = Note("pnlKomunikat", "Memo");
}
