/*
 * Builds and runs a password dialog with two states. While unlocked it wants the password twice
 * and enables its button once both entries agree; while locked one entry is enough and the button
 * stays enabled. SetLockedState switches between the states, swapping the pictures and labels that
 * share a place. Each switch and each text change in either edit leads to ValidatePasswordInput,
 * which works out the two warnings and the button from FLocked and the texts. The column of
 * captions gets its real width in DoShow.
 */
#include "pages/TWndPasswordLock.h"

#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TPasteRefusingEdit.h"
#include "platform/vcl/TPngImage.h"
#include "platform/vcl/VirtualKeys.h"

#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

using FormParts::Place;

TWndPasswordLock* WndPasswordLock = nullptr;

namespace {

constexpr int Margin = 5;
constexpr int ClientWidth = 537;
constexpr int ClientHeight = 202;
constexpr int PictureSize = 70;

void LoadPadlock(TImage* Image, bool Locked)
{
    // The arguments fill the path in order: the closed padlock is read from lock/70/1.png, the
    // open one from lock/70/0.png.
    QFile file(QStringLiteral(":/tabimages/lock/%1/%2.png").arg(PictureSize).arg(Locked ? 1 : 0));
    if (!file.open(QIODevice::ReadOnly))
        return;
    TPngImage picture;
    picture.LoadFromStream(file.readAll());
    Image->Picture().Assign(picture);
    Image->PictureChanged();
}

void Bold(TControl* Control, TColor Colour)
{
    Control->Font()->SetStyle(TFontStyles{ fsBold });
    Control->Font()->SetColor(Colour);
}

// A caption and its edit side by side in a panel of their own, one under
// the other.
template <class Edit>
TPanel* PasswordRow(TComponent* Owner, TWinControl* Parent, const char* Name, int Top, TLabel*& Label,
    const char* LabelName, int Tag, const QString& Caption, Edit*& Field, const char* FieldName)
{
    auto* panel = Place<TPanel>(Owner, Parent, Name, 0, QString(), Margin, Top, ClientWidth - 2 * Margin, 26);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption(QString());
    // The width of 10 is only a placeholder: DoShow fits the label to the captions and moves the
    // edit to its right.
    Label = Place<TLabel>(Owner, panel, LabelName, Tag, Caption, 0, 4, 10, 18);
    Label->SetAlignment(taRightJustify);
    Field = Place<Edit>(Owner, panel, FieldName, 0, QString(), 10, 1, panel->Width() - 10, 23);
    // Must agree with the checked state CheckBox1 starts in, since its handler does not run during
    // construction.
    Field->LineEdit()->setEchoMode(QLineEdit::Password);
    return panel;
}

} // namespace

TWndPasswordLock::TWndPasswordLock(TComponent* AOwner)
    : TForm(AOwner)
    , FButtonCaptions{ QStringLiteral("Заблокировать!"), QStringLiteral("Отблокировать!") }
{
    SetName(QStringLiteral("WndPasswordLock"));
    SetTag(-600635600);
    SetCaption(QStringLiteral("Блокада времени работы"));
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-13);
    // Lets the form see keys before the focused control does, which KeyDown needs for Escape and
    // Return.
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetConstraints({ 460, 202, 0, 0 });
    resize(ClientWidth, ClientHeight);

    const int inner = ClientWidth - 2 * Margin;
    // 537 - 5 - 70 puts the picture at 462; the labels beside it are 452 wide, so they end short
    // of it.
    const int pictureLeft = ClientWidth - Margin - PictureSize;
    Label3 = Place<TLabel>(this, this, "Label3", 357, QStringLiteral("Введите пароль"), Margin, Margin,
        pictureLeft - 2 * Margin, 22);
    Label3->Font()->SetHeight(-16);
    Label3->SetAlignment(taCenter);
    Image1 = Place<TImage>(this, this, "Image1", 0, QString(), pictureLeft, Margin, PictureSize, PictureSize);
    // Both pictures take the same place; SetLockedState shows one at a time.
    Image2 = Place<TImage>(this, this, "Image2", 0, QString(), pictureLeft, Margin, PictureSize, PictureSize);
    LoadPadlock(Image1, false);
    LoadPadlock(Image2, true);
    Label5 = Place<TLabel>(this, this, "Label5", 365, QStringLiteral("Разблокировано"), Margin, 50,
        pictureLeft - 2 * Margin, 18);
    Label6 = Place<TLabel>(this, this, "Label6", 366, QStringLiteral("Заблокировано"), Margin, 50,
        pictureLeft - 2 * Margin, 18);
    for (TLabel* state : { Label5, Label6 }) {
        state->SetAlignment(taRightJustify);
        Bold(state, clWindowText);
    }

    CheckBox1 = Place<TCheckBox>(this, this, "CheckBox1", 360, QStringLiteral("Скрыть"), Margin, 80, 150, 20);
    CheckBox1->SetChecked(true);
    // Bound only after SetChecked, because the handler uses Edit1 and Edit2, which do not exist
    // yet at this point.
    CheckBox1->OnClick = TNotifyEvent(this, &TWndPasswordLock::CheckBox1Click);
    Label4 = Place<TLabel>(this, this, "Label4", 361, QStringLiteral("Несоответствие"), 160, 81, inner - 155, 18);
    // Shares its place with Label4, so ValidatePasswordInput must show at most one of the two.
    Label7 = Place<TLabel>(this, this, "Label7", 362, QStringLiteral("Слишком короткий"), 160, 81, inner - 155, 18);
    Bold(Label4, clRed);
    Bold(Label7, clRed);

    Panel1 = PasswordRow(this, this, "Panel1", 104, Label1, "Label1", 358, QStringLiteral("Пароль"), Edit1, "Edit1");
    Panel2 = PasswordRow(this, this, "Panel2", 134, Label2, "Label2", 359, QStringLiteral("Повторите пароль"), Edit2,
        "Edit2");

    Button1 = Place<TButton>(this, this, "Button1", 0, QString(), Margin, 166, inner, ClientHeight - 166 - Margin);
    // textChanged also fires when the program sets a text, so clearing an edit validates again
    // just as typing does.
    for (TEdit* edit : { Edit1, static_cast<TEdit*>(Edit2) })
        connect(edit->LineEdit(), &QLineEdit::textChanged, this, [this] { ValidatePasswordInput(); });
    // Has to come last, as it touches the labels, images, edits and the button made above.
    SetLockedState(false);
}

void TWndPasswordLock::ClearPasswords()
{
    // While unlocked, empty edits count as too short, so the button ends up disabled.
    Edit1->SetText(QString());
    Edit2->SetText(QString());
}

void TWndPasswordLock::SetLockedState(bool Locked)
{
    // The old state is kept so that Edit1 is emptied only on the step from locked to unlocked; a
    // repeated report of "unlocked" leaves a half-typed password alone.
    const bool wasLocked = FLocked;
    // Set before the texts change, because the validation they trigger reads FLocked.
    FLocked = Locked;
    for (TControl* repeat :
        { static_cast<TControl*>(Edit2), static_cast<TControl*>(Panel2), static_cast<TControl*>(Label2) })
        repeat->SetEnabled(!Locked);
    Label5->SetVisible(!Locked);
    Image1->SetVisible(!Locked);
    Label6->SetVisible(Locked);
    Image2->SetVisible(Locked);
    if (wasLocked && !Locked)
        Edit1->SetText(QString());
    if (Locked)
        Edit2->SetText(QString());
    RefreshButtonCaption();
    // Needed even if no text changed, since the warnings and the button depend on FLocked too.
    ValidatePasswordInput();
}

void TWndPasswordLock::SetButtonCaption(unsigned Index, const QString& Text)
{
    // Index is unsigned, so a negative argument turns into a huge value and is refused here as
    // well.
    if (Index >= FButtonCaptions.size())
        return;
    FButtonCaptions[Index] = Text;
    RefreshButtonCaption();
}

void TWndPasswordLock::RefreshButtonCaption()
{
    const QString& caption = FButtonCaptions[FLocked ? 1 : 0];
    // An empty text leaves the button with the caption it already has.
    if (!caption.isEmpty())
        Button1->SetCaption(caption);
}

void TWndPasswordLock::ValidatePasswordInput()
{
    const QString password = Edit1->Text();
    // Read before the update below: the focus moves only when this call turns an enabled button
    // off, so further typing in an entry that is still wrong does not pull it away.
    const bool wasEnabled = Button1->Enabled();
    // Three characters are the least: "ab" raises this warning, "abc" goes on to the comparison.
    Label7->SetVisible(!FLocked && password.size() <= 2);
    // Compared only once the length is sufficient. "abc" against "abd" shows Label4 and disables
    // the button; while locked neither warning shows.
    Label4->SetVisible(!FLocked && !Label7->Visible() && password != Edit2->Text());
    Button1->SetEnabled(FLocked || (!Label7->Visible() && !Label4->Visible()));
    // The field to mend takes the focus, unless the user is typing in it.
    if (wasEnabled && isVisible()
        && ((Label7->Visible() && !Edit1->Focused()) || (Label4->Visible() && !Edit2->Focused())))
        Edit1->SetFocus();
}

void TWndPasswordLock::CheckBox1Click(TObject*)
{
    // Changes only how the characters are drawn; the texts, and so the validation, stay the same.
    const auto mode = CheckBox1->Checked() ? QLineEdit::Password : QLineEdit::Normal;
    Edit1->LineEdit()->setEchoMode(mode);
    Edit2->LineEdit()->setEchoMode(mode);
}

void TWndPasswordLock::DoShow()
{
    // The captions' column as wide as the longer caption in its language.
    const QFontMetrics metrics(Label1->Font()->ToQFont());
    // Captions 60 and 120 pixels wide give 120 + 10 = 130: the labels become 125 wide, which
    // leaves a gap of 5, and the edits start at 130.
    const int captions
        = std::max(metrics.horizontalAdvance(Label1->Caption()), metrics.horizontalAdvance(Label2->Caption()))
        + 2 * Margin;
    for (const auto& [label, edit] :
        { std::pair<TLabel*, TEdit*>{ Label1, Edit1 }, std::pair<TLabel*, TEdit*>{ Label2, Edit2 } }) {
        label->SetBounds(0, label->Top(), captions - Margin, label->Height());
        edit->SetBounds(captions, edit->Top(), Panel1->Width() - captions, edit->Height());
    }
    Edit1->SetFocus();
    TForm::DoShow();
}

void TWndPasswordLock::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        // A zeroed Key counts as handled, so the base class called below does not act on it again.
        Key = 0;
        Close();
    } else if (Key == VK_RETURN && (Edit1->Focused() || Edit2->Focused())) {
        Key = 0;
        // Return steps on like Tab. While locked, Edit2 is disabled and is passed over.
        focusNextChild();
    }
    TForm::KeyDown(Key, Shift);
}
