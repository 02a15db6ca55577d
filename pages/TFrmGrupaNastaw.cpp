#include "pages/TFrmGrupaNastaw.h"

#include "controls/EditorGrid.h"
#include "controls/TMyGridPanel.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TMemo.h"

using Vcl::Morvctrls::TMyGridPanel;

namespace {

constexpr int ClientWidth = 537, ClientHeight = 416;
constexpr int HeaderHeight = 26, ButtonRowHeight = 44, NoteHeight = 96;
constexpr TColor HeaderColour = 14781982;

} // namespace

TFrmGrupaNastaw::TFrmGrupaNastaw(TComponent* AOwner, const char* Name, int TitleTag, const QString& Title, int Rows)
    : TForm(AOwner)
{
    SetName(QString::fromLatin1(Name));
    SetTag(TitleTag);
    SetCaption(Title);
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);

    pnlPrzyciski = new TPanel(this);
    pnlPrzyciski->SetName(QStringLiteral("pnlPrzyciski"));
    pnlPrzyciski->SetParent(this);
    pnlPrzyciski->SetBevelOuter(bvNone);
    pnlPrzyciski->SetBounds(0, ClientHeight - ButtonRowHeight, ClientWidth, ButtonRowHeight);
    pnlPrzyciski->SetAlign(alBottom);
    btnZamknijOkno = new TButton(this);
    btnZamknijOkno->SetName(QStringLiteral("btnZamknijOkno"));
    btnZamknijOkno->SetParent(pnlPrzyciski);
    btnZamknijOkno->SetTag(19);
    btnZamknijOkno->SetCaption(QStringLiteral("Закрыть"));
    btnZamknijOkno->SetBounds(ClientWidth - 130, 8, 118, 28);
    btnZamknijOkno->SetCancel(true);
    btnZamknijOkno->OnClick = TNotifyEvent(this, &TFrmGrupaNastaw::btnZamknijOknoClick);

    Panel3 = Header(this, "Panel3", 17, QStringLiteral("Настройки"));
    grdpnl = EditorGrid(this, "grdpnl", Rows);
}

TPanel* TFrmGrupaNastaw::Band(TWinControl* Parent, const char* Name, int Height)
{
    auto* panel = new TPanel(this);
    panel->SetName(QString::fromLatin1(Name));
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    // Top-aligned controls stack in the order of their places.
    panel->SetBounds(0, Parent->ControlCount() * 1000, Parent->Width(), Height);
    panel->SetAlign(alTop);
    return panel;
}

TPanel* TFrmGrupaNastaw::Header(TWinControl* Parent, const char* Name, int Tag, const QString& Text)
{
    TPanel* header = Band(Parent, Name, HeaderHeight);
    header->SetTag(Tag);
    header->SetCaption(Text);
    header->SetParentBackground(false);
    header->SetColor(HeaderColour);
    header->Font()->SetColor(0xFFFFFF);
    header->Font()->SetStyle(TFontStyles{ fsBold });
    return header;
}

TMyGridPanel* TFrmGrupaNastaw::EditorGrid(TWinControl* Parent, const char* Name, int Rows)
{
    auto* grid = Vcl::Morvctrls::NewEditorGrid(this, Parent, Name, Rows, RowHeight);
    grid->RowCollection()->Add(ssAuto, 0);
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
    focusNextChild();
    TForm::DoShow();
}
