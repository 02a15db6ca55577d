/*
 * Lays out one row of read-only text fields and a button panel whose sizes follow the row's font.
 * The constructor creates the parts, then takes over the font's change event, so that a font
 * change runs through FontChanged to LayoutForFont. That method sets the row height and the field
 * widths and ends in CenterButtonPanel, which resizeEvent also calls when the row gets another
 * size. Both use the fields or the button panel, so these have to exist before the first layout.
 */
#include "pages/TFrmKontrolkaBleduObd.h"

#include "foundation/TOnChangeSuppress.h"
#include "pages/FormParts.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMargins.h"
#include "platform/vcl/TSpeedButton.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <cmath>

using FormParts::Make;

namespace {

constexpr int DesignWidth = 512, DesignHeight = 27, ButtonPanelSide = 22;
constexpr int FontDpi = 96;
// Inside a line edit's frame the text keeps two pixels off each side.
constexpr int EditTextMargin = 2;

// The width a line edit needs to show text of this width.
int EditWidth(int TextWidth, const QWidget& Edit)
{
    // The frame's thickness belongs to the style, so it is asked for: with a frame of 2, text 100
    // wide needs 100 + 2 * (2 + 2) = 108.
    const int frame = Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &Edit);
    return TextWidth + 2 * (frame + EditTextMargin);
}

// An empty list gives 0, so until SetKindTexts is called no text widens the kind field.
int Widest(const QFontMetrics& Metrics, const QStringList& Texts)
{
    int width = 0;
    for (const QString& text : Texts)
        width = std::max(width, Metrics.horizontalAdvance(text));
    return width;
}

int WidestCharacter(const QFontMetrics& Metrics, const QString& Characters)
{
    int width = 0;
    for (const QChar character : Characters)
        width = std::max(width, Metrics.horizontalAdvance(character));
    return width;
}

// A trouble code: a letter of its system and four hex digits, each as wide
// as the widest there can be.
int CodeTextWidth(const QFontMetrics& Metrics)
{
    return WidestCharacter(Metrics, QStringLiteral("PCBU"))
        + 4 * WidestCharacter(Metrics, QStringLiteral("0123456789ABCDEF"));
}

} // namespace

TFrmKontrolkaBleduObd::TFrmKontrolkaBleduObd(TComponent* AOwner) : TWinControl(AOwner)
{
    SetName(QStringLiteral("FrmKontrolkaBleduObd"));
    resize(DesignWidth, DesignHeight);
    edtLp = Field("edtLp", alLeft, true);
    edtLp->SetText(QStringLiteral("1"));
    edtRodzaj = Field("edtRodzaj", alLeft, false);
    edtBlad = Field("edtBlad", alLeft, true);
    edtBlad->SetMaxLength(5);
    // textEdited comes from the user's typing and not from a text set by the program, so writing
    // the upper case back does not start this again.
    QObject::connect(edtBlad->LineEdit(), &QLineEdit::textEdited, edtBlad, [this](const QString& Text) {
        if (Text != Text.toUpper())
            edtBlad->SetText(Text.toUpper());
    });
    edtNazwaBledu = Field("edtNazwaBledu", alClient, false);
    edtNazwaBledu->SetAlignment(taLeftJustify);
    pnlZarzadzanieBledami = Make<TPanel>(this, this, "pnlZarzadzanieBledami");
    pnlZarzadzanieBledami->SetBevelOuter(bvNone);
    pnlZarzadzanieBledami->SetBounds(DesignWidth - ButtonPanelSide, 0, ButtonPanelSide, ButtonPanelSide);
    pnlZarzadzanieBledami->SetAlignWithMargins(true);
    pnlZarzadzanieBledami->Margins()->SetMargins(2, 0, 2, 0);
    pnlZarzadzanieBledami->SetAlign(alRight);
    spdbtnUsunBlad = Make<TSpeedButton>(this, pnlZarzadzanieBledami, "spdbtnUsunBlad", 416);
    spdBtnKopiujBlad = Make<TSpeedButton>(this, pnlZarzadzanieBledami, "spdBtnKopiujBlad", 417);
    for (TSpeedButton* button : { spdbtnUsunBlad, spdBtnKopiujBlad }) {
        button->SetAlign(alClient);
        button->SetFlat(true);
        button->SetShowHint(true);
    }
    spdbtnUsunBlad->SetCaption(QStringLiteral("×"));
    spdBtnKopiujBlad->SetCaption(QStringLiteral("+"));
    // Both buttons fill the same panel, so one of them has to be hidden from the start.
    SetCopyMode(false);

    // The handler already on the font is kept and FontChanged calls it first; replacing it
    // outright would cut off whatever it does on a font change.
    FInheritedFontChanged = Font()->OnChange;
    Font()->OnChange = TNotifyEvent(this, &TFrmKontrolkaBleduObd::FontChanged);
    SetAlign(alTop);
    SetDoubleBuffered(true);
    LayoutForFont();
}

TEdit* TFrmKontrolkaBleduObd::Field(const char* Name, TAlign Align, bool TabStop)
{
    auto* edit = Make<TEdit>(this, this, Name);
    edit->SetReadOnly(true);
    edit->SetDoubleBuffered(true);
    edit->SetAlignment(taCenter);
    edit->LineEdit()->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    edit->SetAlignWithMargins(true);
    edit->Margins()->SetMargins(0, 2, 1, 3);
    // Left-aligned fields line up in the order of their places.
    edit->SetBounds(ControlCount() * 100, 0, 40, DesignHeight);
    edit->SetAlign(Align);
    return edit;
}

void TFrmKontrolkaBleduObd::LayoutForFont()
{
    const int height = Font()->Height();
    // A negative height is not used directly: the pixels come from the font's size, so size 8
    // gives (6144 - 476) / 477 = 11.88, cut to 11.
    const int pixels
        = height >= 0 ? height : static_cast<int>(std::trunc((8.0 * Font()->Size() * FontDpi - 476) / 477));
    // Text of 16 pixels gives 2 + 3 + 16 + 2 + 4 = 27. Small fonts stop at the button panel's
    // width: 11 pixels would give 21, but the row stays 22 high so that the square panel fits.
    const int rowHeight
        = std::max(edtNazwaBledu->Margins()->Top() + edtNazwaBledu->Margins()->Bottom() + pixels + pixels / 8 + 4,
            pnlZarzadzanieBledami->Width());
    SetBounds(Left(), Top(), Width(), rowHeight);
    edtLp->SetBounds(edtLp->Left(), edtLp->Top(), 9 * (pixels + 1) / 8 + 6, edtLp->Height());
    // The widths the font's size suggests; a wider face than the one they
    // were chosen for gets the room its texts take.
    const QFontMetrics metrics(Font()->ToQFont());
    edtRodzaj->SetBounds(edtRodzaj->Left(), edtRodzaj->Top(),
        std::max(46 * (pixels + 1) / 8 + 6, EditWidth(Widest(metrics, FKindTexts), *edtRodzaj->LineEdit())),
        edtRodzaj->Height());
    edtBlad->SetBounds(edtBlad->Left(), edtBlad->Top(),
        std::max(22 * (pixels + 1) / 8 + 6, EditWidth(CodeTextWidth(metrics), *edtBlad->LineEdit())),
        edtBlad->Height());
    // Fields with a font of their own keep their face but take the row's height, passed on with
    // its sign and not as the pixels computed above.
    for (TEdit* edit : { edtLp, edtRodzaj, edtBlad, edtNazwaBledu })
        if (!edit->ParentFont())
            edit->Font()->SetHeight(height);
    CenterButtonPanel();
}

void TFrmKontrolkaBleduObd::SetKindTexts(const QStringList& Texts)
{
    FKindTexts = Texts;
    LayoutForFont();
}

void TFrmKontrolkaBleduObd::CenterButtonPanel()
{
    // A row 27 high leaves 5 spare pixels for a panel of 22: 2 go above it and the other 3 below,
    // so an odd pixel is not lost.
    const int room = Height() - pnlZarzadzanieBledami->Width();
    TMargins* margins = pnlZarzadzanieBledami->Margins();
    margins->SetMargins(margins->Left(), room / 2, margins->Right(), room - room / 2);
}

void TFrmKontrolkaBleduObd::resizeEvent(QResizeEvent* Event)
{
    TWinControl::resizeEvent(Event);
    CenterButtonPanel();
}

void TFrmKontrolkaBleduObd::FontChanged(TObject* Sender)
{
    if (FInheritedFontChanged)
        FInheritedFontChanged(Sender);
    LayoutForFont();
}

void TFrmKontrolkaBleduObd::ShowManagementButton(bool Show)
{
    pnlZarzadzanieBledami->SetVisible(Show);
}

void TFrmKontrolkaBleduObd::SetCopyMode(bool Copy)
{
    spdBtnKopiujBlad->SetVisible(Copy);
    spdbtnUsunBlad->SetVisible(!Copy);
}

void TFrmKontrolkaBleduObd::HideKind()
{
    edtRodzaj->SetVisible(false);
}

void TFrmKontrolkaBleduObd::ClearCode()
{
    {
        // Clearing the code from the program must not look like an edit, so edtBlad's OnChange is
        // suppressed until this block ends.
        MySystem::TOnChangeSuppress<TEdit> quiet(edtBlad);
        edtBlad->SetText(QString());
    }
    edtNazwaBledu->SetText(QString());
}
