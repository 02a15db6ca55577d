/*
 * Builds the About window in code: the picture and the contact panel on the left, and on the right
 * Panel1 with the program's name, a stack of caption and value rows and a strip at the bottom. Row
 * leaves each value empty, to be set afterwards. The picture is not loaded by the constructor but
 * by ShowPicture, which goes through LoadPicture. A click on an address label passes the label's
 * current caption to OpenUrl, so the text on screen is also the address that is opened.
 */
#include "pages/TFrmAbout.h"

#include "pages/FormParts.h"
#include "pages/MakerContacts.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/TStaticText.h"
#include "platform/vcl/VirtualKeys.h"

using FormParts::Bare;
using FormParts::Make;
using FormParts::Place;

namespace {

constexpr int TitleTag = 1;
constexpr TColor Background = 14210496;
constexpr int RowHeight = 22;
constexpr int CaptionWidth = 196;
// Comes to 210, which leaves room for the colon that Row puts at 198 with a width of 8.
constexpr int ValueLeft = CaptionWidth + 14;

} // namespace

TFrmAbout::TFrmAbout(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmAbout"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetPosition(poOwnerFormCenter);
    // The panels below fill this size with margins of 12: Panel1 ends at 244 + 424 = 668 across
    // and 12 + 332 = 344 down. A new size needs new bounds for them too.
    setFixedSize(680, 356);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    SetColor(Background);

    Panel3 = Bare(this, this, "Panel3");
    Panel3->SetParentColor(true);
    Panel3->SetBounds(12, 12, 220, 220);
    Image1 = Place<TImage>(this, Panel3, "Image1", 0, QString(), 10, 10, 200, 200);

    Panel4 = Bare(this, this, "Panel4");
    Panel4->SetParentColor(true);
    Panel4->SetBounds(12, 240, 220, 104);
    Label26 = Place<TLabel>(this, Panel4, "Label26", 379, QStringLiteral("Контакт:"), 10, 0, 200, 18);
    Label26->Font()->SetStyle(TFontStyles{ fsBold });
    StaticText1 = Place<TStaticText>(this, Panel4, "StaticText1", 0, MakerContacts::Telephones, 10, 20, 200, 80);

    Panel1 = Bare(this, this, "Panel1");
    Panel1->SetParentColor(true);
    Panel1->SetBounds(244, 12, 424, 332);
    lblNazwaProgramu = Make<TLabel>(this, Panel1, "lblNazwaProgramu");
    lblNazwaProgramu->SetBounds(0, 0, 424, 30);
    lblNazwaProgramu->SetAlign(alTop);
    lblNazwaProgramu->Font()->SetHeight(-16);
    lblNazwaProgramu->Font()->SetStyle(TFontStyles{ fsBold });
    lblNazwaProducenta = Row("lblNazwaProducenta", 8, QStringLiteral("Название производителя"));
    lblWersjaProgramu = Row("lblWersjaProgramu", 2, QStringLiteral("Версия сборки"));
    lblDataKompilacji = Row("lblDataKompilacji", 3, QStringLiteral("Дата сборки"));
    lblGodzinaKompilacji = Row("lblGodzinaKompilacji", 4, QStringLiteral("Время сборки"));
    lblJezykAplikacji = Row("lblJezykAplikacji", 5, QStringLiteral("Язык программы"));
    lblWersjaJezyka = Row("lblWersjaJezyka", 6, QStringLiteral("Версия языкового файла"));
    lblwww = Row("lblwww", 9, QStringLiteral("Сайт производителя"));
    // Row sets Panel15 before it returns, so the next line can hide caption, colon and value
    // together.
    Label25 = Row("Label25", 320, QStringLiteral("Сайт дистрибьютора"), &Panel15);
    Panel15->SetVisible(false);
    // Label17 receives the caption of this row, while lblMail is its value.
    lblMail = Row("lblMail", 10, QStringLiteral("Поддержка"), nullptr, &Label17);
    lblSterownikiAktualne = Row("lblSterownikiAktualne", 229, QStringLiteral("Используемые драйверы FTDI"), &Panel13);
    lblSterownikiZalecane = Row("lblSterownikiZalecane", 230, QStringLiteral("Рекомендуемые драйверы FTDI"), &Panel14);
    lblwww->SetCaption(MakerContacts::Web);
    lblMail->SetCaption(MakerContacts::SupportMail);
    for (TLabel* link : { lblwww, Label25, lblMail }) {
        // TColor keeps blue in the high byte, so this is a dark blue.
        link->Font()->SetColor(0xC00000);
        link->Font()->SetStyle(TFontStyles{ fsUnderline });
        link->setCursor(Qt::PointingHandCursor);
        link->SetControlStyle(link->ControlStyle() << csClickEvents);
    }
    lblwww->OnClick = TNotifyEvent(this, &TFrmAbout::lblwwwClick);
    Label25->OnClick = TNotifyEvent(this, &TFrmAbout::lblwwwClick);
    lblMail->OnClick = TNotifyEvent(this, &TFrmAbout::lblMailClick);

    Panel2 = Bare(this, Panel1, "Panel2");
    Panel2->SetParentColor(true);
    Panel2->SetBounds(0, 308, 424, 24);
    Panel2->SetAlign(alBottom);
    lblCopyRight = Make<TLabel>(this, Panel2, "lblCopyRight");
    lblCopyRight->SetAlign(alClient);
}

// Returns the value label, the only part the caller always gets. Panel1 must exist before the
// first call. Only the caption carries Tag; the colon and the value get 0.
TLabel* TFrmAbout::Row(const char* Value, int Tag, const QString& Caption, TPanel** Host, TLabel** CaptionLabel)
{
    auto* row = Bare(this, Panel1, "");
    row->SetParentColor(true);
    // The top grows by one RowHeight with each control in Panel1, so rows appear in the order of
    // the calls: a count of 2 gives 2 * 22 + 8 = 52.
    row->SetBounds(0, Panel1->ControlCount() * RowHeight + 8, 424, RowHeight);
    row->SetAlign(alTop);
    auto* caption = Place<TLabel>(this, row, "", Tag, Caption, 0, 0, CaptionWidth, RowHeight);
    Place<TLabel>(this, row, "", 0, QStringLiteral(":"), CaptionWidth + 2, 0, 8, RowHeight);
    if (Host)
        *Host = row;
    if (CaptionLabel)
        *CaptionLabel = caption;
    return Place<TLabel>(this, row, Value, 0, QString(), ValueLeft, 0, 424 - ValueLeft, RowHeight);
}

void TFrmAbout::ShowPicture()
{
    if (FPictureShown)
        return;
    // Set before loading, so a failed attempt is not repeated at the next showing either.
    FPictureShown = true;
    // MAINICON is tried only when the first picture fails; if both fail, the image is hidden.
    Image1->SetVisible(LoadPicture("9996") || LoadPicture("MAINICON"));
}

bool TFrmAbout::LoadPicture(const char* Name)
{
    const std::optional<QByteArray> bytes = RcData::Load(Name);
    if (!bytes)
        return false;
    // Decoded into a local picture first, so bytes that cannot be decoded leave Image1 as it was.
    TPngImage picture;
    try {
        picture.LoadFromStream(*bytes);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    Image1->Picture().Assign(picture);
    Image1->PictureChanged();
    return true;
}

// Serves both lblwww and Label25 and takes the address from whichever was clicked, so Sender must
// be a TLabel. Without an OpenUrl the click does nothing.
void TFrmAbout::lblwwwClick(TObject* Sender)
{
    if (OpenUrl)
        OpenUrl(static_cast<TLabel*>(Sender)->Caption());
}

void TFrmAbout::lblMailClick(TObject*)
{
    if (OpenUrl)
        OpenUrl(QStringLiteral("mailto:") + lblMail->Caption());
}

void TFrmAbout::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
        Close();
    TForm::KeyDown(Key, Shift);
}
