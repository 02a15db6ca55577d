/*
 * Builds the common frame of the settings-group windows: title, header, editor grid and a bottom
 * row with the close button. A derived window passes its name, title and row count to the
 * constructor and may add parts through the protected helpers. FormParts supplies the shared
 * looks, while the grid is filled from outside.
 */
#include "pages/TFrmGrupaNastaw.h"

#include "controls/EditorGrid.h"
#include "controls/TMyGridPanel.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"

using Vcl::Morvctrls::TMyGridPanel;

namespace {

constexpr int ClientWidth = 537, ClientHeight = 416;
constexpr int HeaderHeight = FormParts::HeaderHeight, ButtonRowHeight = FormParts::ButtonRowHeight, NoteHeight = 96;

} // namespace

TFrmGrupaNastaw::TFrmGrupaNastaw(TComponent* AOwner, const char* Name, int TitleTag, const QString& Title, int Rows)
    : TForm(AOwner)
{
    FormParts::FixedDialog(this, Name, TitleTag, Title, ClientWidth, ClientHeight);
    SetKeyPreview(true);
    btnZamknijOkno = FormParts::CloseButtonRow(this, pnlPrzyciski);
    btnZamknijOkno->OnClick = TNotifyEvent(this, &TFrmGrupaNastaw::btnZamknijOknoClick);

    Panel3 = Header(this, "Panel3", 17, QStringLiteral("Настройки"));
    grdpnl = EditorGrid(this, "grdpnl", Rows);
}

TPanel* TFrmGrupaNastaw::Band(TWinControl* Parent, const char* Name, int Height)
{
    return FormParts::Band(this, Parent, Name, Height);
}

TPanel* TFrmGrupaNastaw::Header(TWinControl* Parent, const char* Name, int Tag, const QString& Text)
{
    return FormParts::Header(this, Parent, Name, Tag, Text);
}

TMyGridPanel* TFrmGrupaNastaw::EditorGrid(TWinControl* Parent, const char* Name, int Rows)
{
    auto* grid = Vcl::Morvctrls::NewEditorGrid(this, Parent, Name, Rows, RowHeight);
    // The spare auto-sized row takes up what the fixed rows leave.
    grid->RowCollection()->Add(ssAuto, 0);
    // The large top places the grid below the controls already in Parent when alTop orders them.
    // Four rows make it 4 * 30 + 4 = 124 high.
    grid->SetBounds(0, Parent->ControlCount() * 1000, Parent->Width(), Rows * RowHeight + 4);
    grid->SetAlign(alTop);
    return grid;
}

TMemo* TFrmGrupaNastaw::Note(const char* PanelName, const char* TextName)
{
    auto* panel = new TPanel(this);
    panel->SetName(QString::fromLatin1(PanelName));
    panel->SetParent(this);
    panel->SetBevelOuter(bvNone);
    // Starts directly above the button row, so bottom alignment stacks the note over the buttons
    // and not under them.
    panel->SetBounds(0, ClientHeight - ButtonRowHeight - NoteHeight, ClientWidth, NoteHeight);
    panel->SetAlign(alBottom);
    Header(panel, "", 60, QStringLiteral("Внимание"));
    auto* memo = new TMemo(this);
    memo->SetName(QString::fromLatin1(TextName));
    memo->SetParent(panel);
    memo->SetReadOnly(true);
    memo->SetBounds(0, HeaderHeight, ClientWidth, NoteHeight - HeaderHeight);
    memo->SetAlign(alClient);
    return memo;
}

void TFrmGrupaNastaw::btnZamknijOknoClick(TObject*)
{
    Close();
}

void TFrmGrupaNastaw::DoShow()
{
    // Moves the focus to a child control before the base class shows the form.
    focusNextChild();
    TForm::DoShow();
}
