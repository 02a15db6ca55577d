/*
 * Lays out the form for a support request and checks its contact fields for use in a mail. The
 * constructor places the boxes from the top down at fixed positions. Nothing here calls
 * RefusedField, so whoever sends has to ask it first: it stops at the first bad field, moves the
 * focus there and returns a text key. The description is not checked, and the send button gets no
 * handler here.
 */
#include "pages/TFrmWysylanieZgloszenia.h"

#include "pages/FormParts.h"
#include "pages/ReportFieldCheck.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TMemo.h"

using FormParts::Make;
using FormParts::Place;

namespace {

constexpr int TitleTag = 26;
constexpr int FormWidth = 460;
constexpr int Margin = 8;
// The widths follow from the form's: 460 - 2 * 8 = 444 for a box and 444 - 2 * 10 = 424 for the
// edit inside it.
constexpr int BoxWidth = FormWidth - 2 * Margin;
constexpr int EditLeft = 10;
constexpr int EditWidth = BoxWidth - 2 * EditLeft;
// Texts of section 11 for refused fields.
constexpr int ControlCharacterText = 301;
constexpr int AddressText = 302;

} // namespace

TFrmWysylanieZgloszenia::TFrmWysylanieZgloszenia(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmWysylanieZgloszenia"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Заявка в сервисный отдел"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetFormStyle(fsStayOnTop);
    SetPosition(poOwnerFormCenter);
    resize(FormWidth, 438);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);

    // Box refers to the member being filled and has to be set first, because the edit takes it as
    // its parent. A box is 50 high and the tops step by 54, which leaves 4 pixels between them.
    const auto field
        = [this](const char* Group, const char* Edit, int Tag, const QString& Caption, int Top, TGroupBox*& Box) {
              Box = Place<TGroupBox>(this, this, Group, Tag, Caption, Margin, Top, BoxWidth, 50);
              return Place<TEdit>(this, Box, Edit, 0, QString(), EditLeft, 20, EditWidth, 21);
          };
    edtImieNazwisko
        = field("grpImieNazwisko", "edtImieNazwisko", 216, QStringLiteral("Имя и фамилия"), 6, grpImieNazwisko);
    edtEmail = field("grpEmail", "edtEmail", 217, QStringLiteral("E-mail"), 60, grpEmail);
    edtTelefon = field("grpTelefon", "edtTelefon", 218, QStringLiteral("Телефон"), 114, grpTelefon);

    grpOpis
        = Place<TGroupBox>(this, this, "grpOpis", 219, QStringLiteral("Описание проблемы"), Margin, 168, BoxWidth, 150);
    memOpis = Place<TMemo>(this, grpOpis, "memOpis", 0, QString(), EditLeft, 20, EditWidth, 120);

    edtZalacznik1 = field("grpZalacznik", "edtZalacznik1", 220, QStringLiteral("Вложение"), 322, grpZalacznik);
    edtZalacznik1->SetReadOnly(true);
    // Disabled as well as read-only, so the field cannot take the focus either.
    edtZalacznik1->SetEnabled(false);
    spdbtnZalacznik = Make<TButton>(this, grpZalacznik, "spdbtnZalacznik", 0, QStringLiteral("..."));
    spdbtnZalacznik->SetVisible(false);

    constexpr int buttonWidth = 150, buttonTop = 402;
    // Placed from the right edge: 460 - 8 - 2 * 150 - 8 = 144 for this button and 302 for the
    // next, 8 pixels apart.
    btnWyslijZgloszenie = Place<TButton>(this, this, "btnWyslijZgloszenie", 214, QStringLiteral("Отправить"),
        FormWidth - Margin - 2 * buttonWidth - 8, buttonTop, buttonWidth, 28);
    btnZamknij = Place<TButton>(this, this, "btnZamknij", 215, QStringLiteral("Закрыть"),
        FormWidth - Margin - buttonWidth, buttonTop, buttonWidth, 28);
    // Escape closes the window the same way as a click on this button.
    btnZamknij->SetCancel(true);
    btnZamknij->OnClick = TNotifyEvent(this, &TFrmWysylanieZgloszenia::btnZamknijClick);
}

int TFrmWysylanieZgloszenia::RefusedField()
{
    // A line break or another control character would end a mail header
    // early and start one the user never wrote.
    for (TEdit* edit : { edtImieNazwisko, edtEmail, edtTelefon })
        if (ReportFieldCheck::HasControlCharacter(edit->Text())) {
            edit->setFocus();
            return ControlCharacterText;
        }
    // An empty address is accepted; its form is looked at only when one was entered.
    if (!edtEmail->Text().isEmpty() && !ReportFieldCheck::IsPlainAddress(edtEmail->Text())) {
        edtEmail->setFocus();
        return AddressText;
    }
    return 0;
}

void TFrmWysylanieZgloszenia::btnZamknijClick(TObject*)
{
    Close();
}

void TFrmWysylanieZgloszenia::DoShow()
{
    TForm::DoShow();
    // A disabled memo cannot take the focus, so it is passed over.
    if (memOpis->isEnabled())
        memOpis->setFocus();
}
