/*
 * Edits the program's hot keys and option boxes in one dialog. A hot-key field passes its keys to
 * HandleHotKeyKey, which previews them, cancels, or gives a finished code to AssignHotKey; that
 * one settles duplicates, stores the code in the row and reports through OptionChange, as the
 * check boxes do. FCapturing is shared by all rows, so one recording runs at a time. Row.Code
 * holds the accepted key while the field's text may show a preview. SetHotKey loads a key without
 * reporting a change.
 */
#include "pages/TFrmUstawieniaProgramu.h"

#include "pages/FormParts.h"
#include "platform/vcl/HotKeyCode.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/THotKeyEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/VirtualKeys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

using FormParts::Place;

namespace {

constexpr int ClientWidth = 571;
// Eleven key rows end GroupBox1 at 324, the option groups end at 492 and the buttons start at 499,
// so another row needs a taller window.
constexpr int ClientHeight = 537;
constexpr int Margin = 8;
constexpr int RowPitch = 24;
constexpr int GroupCaption = 20;

// One row's fixed data; Rows[i] belongs to FRows[i], and SetHotKey counts the same way, so
// reordering the table moves stored keys to other pages.
struct TRowDesign {
    const char* Edit;
    const char* Button;
    int Tag;
    const char* Caption;
};
// The pages in the order of the stored hot keys, and the hidden twelfth.
constexpr TRowDesign Rows[TFrmUstawieniaProgramu::RowCount] = {
    { "Edit0", "Button3", 26, "Мастер настройки" },
    { "edtzInfoAuta", "Button4", 37, "Данные автомобиля" },
    { "edtzNastawyZaa", "Button5", 25, "Настройки" },
    { "edtzKalibracja", "Button6", 65, "Калибровка" },
    { "edtzMapa", "Button7", 66, "Карта" },
    { "edtzOscyloskop", "Button8", 67, "Осциллограф" },
    { "edtzBledy", "Button9", 68, "Ошибки" },
    { "Edit7", "Button10", 70, "OBD" },
    { "Edit8", "Button11", 174, "Контроллер" },
    { "Edit9", "Button12", 124, "Firmware" },
    { "Edit10", "Button13", 273, "Цифровой переключатель" },
    { "Edit11", "Button14", 0, "" },
};

// A cross in a red ring: the clear button's picture.
QImage ClearPicture(int Size)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xC6, 0x28, 0x28), Size / 8.0, Qt::SolidLine, Qt::RoundCap));
    const double inset = Size * 0.3;
    painter.drawLine(QPointF(inset, inset), QPointF(Size - inset, Size - inset));
    painter.drawLine(QPointF(Size - inset, inset), QPointF(inset, Size - inset));
    // The pen of Size / 8 reaches Size / 16 past the ring's line, still inside the inset of 0.08:
    // at 16 pixels, 1 against 1.28.
    painter.drawEllipse(QRectF(Size * 0.08, Size * 0.08, Size * 0.84, Size * 0.84));
    return image;
}

TCheckBox* Option(TComponent* Owner, TGroupBox* Group, const char* Name, int Tag, const QString& Caption, int Row)
{
    return Place<TCheckBox>(Owner, Group, Name, Tag, Caption, Margin, GroupCaption + Row * RowPitch,
        Group->Width() - 2 * Margin, 20);
}

} // namespace

TFrmUstawieniaProgramu::TFrmUstawieniaProgramu(TComponent* AOwner) : TForm(AOwner)
{
    FormParts::FixedDialog(this, "FrmUstawieniaProgramu", 2, QStringLiteral("Настройки программы"), ClientWidth,
        ClientHeight, -13);

    ImageList1 = new TCustomImageList(this);
    ImageList1->SetName(QStringLiteral("ImageList1"));
    ImageList1->Add(ClearPicture(ImageList1->Width()));

    Panel1 = FormParts::Heading(this, this, "Panel1", 201, QStringLiteral("Функции программы под клавишами"), 0,
        ClientWidth);

    GroupBox1 = Place<TGroupBox>(this, this, "GroupBox1", 202, QStringLiteral("Закладки программы"), Margin, 32,
        ClientWidth - 2 * Margin, GroupCaption + StoredRows * RowPitch + Margin);
    const int editLeft = 300;
    const int clearLeft = GroupBox1->Width() - Margin - 26;
    // Rows past StoredRows are built too and then hidden, so that code walking FRows finds
    // controls in each of them.
    for (int i = 0; i < RowCount; ++i) {
        THotKeyRow& row = FRows[static_cast<std::size_t>(i)];
        const int top = GroupCaption + i * RowPitch;
        row.Name = Place<TLabel>(this, GroupBox1, "", Rows[i].Tag, QString::fromUtf8(Rows[i].Caption), Margin, top + 3,
            editLeft - 2 * Margin, 18);
        row.Edit = Place<THotKeyEdit>(this, GroupBox1, Rows[i].Edit, 0, QString(), editLeft, top,
            clearLeft - editLeft - 4, 22);
        row.Clear = Place<TButton>(this, GroupBox1, Rows[i].Button, 416, QString(), clearLeft, top, 26, 22);
        row.Clear->SetImages(ImageList1);
        row.Clear->SetImageIndex(0);
        row.Clear->OnClick = TNotifyEvent(this, &TFrmUstawieniaProgramu::ClearClick);
        row.Edit->OnPress = [this](THotKeyEdit& Edit) { BeginCapture(RowOf(&Edit)); };
        row.Edit->OnLeave = [this](THotKeyEdit& Edit) { CancelCapture(RowOf(&Edit)); };
        row.Edit->OnHotKeyKey = [this](THotKeyEdit& Edit, std::uint16_t Key, TShiftState Shift, bool Down) {
            HandleHotKeyKey(RowOf(&Edit), Key, Shift, Down);
        };
        for (TControl* control :
            { static_cast<TControl*>(row.Name), static_cast<TControl*>(row.Edit), static_cast<TControl*>(row.Clear) })
            control->SetVisible(i < StoredRows);
        // A window widened for long option captions widens the key edits.
        row.Edit->SetAnchors({ akLeft, akTop, akRight });
        row.Clear->SetAnchors({ akTop, akRight });
    }
    Panel1->SetAnchors({ akLeft, akTop, akRight });
    GroupBox1->SetAnchors({ akLeft, akTop, akRight });

    const int groupsTop = GroupBox1->Top() + GroupBox1->Height() + Margin;
    // (571 - 24) / 2 = 273, a first guess that DoShow replaces once the captions can be measured.
    const int halfWidth = (ClientWidth - 3 * Margin) / 2;
    GroupBox2 = Place<TGroupBox>(this, this, "GroupBox2", 17, QStringLiteral("Настройки"), Margin, groupsTop, halfWidth,
        GroupCaption + 5 * RowPitch + Margin);
    chbxKomunikatZamkniecia
        = Option(this, GroupBox2, "chbxKomunikatZamkniecia", 13, QStringLiteral("Спрашивать перед закрытием"), 0);
    cbxUruchom1Program
        = Option(this, GroupBox2, "cbxUruchom1Program", 42, QStringLiteral("Запуск нескольких копий одновременно"), 1);
    chbxMapClearAsk
        = Option(this, GroupBox2, "chbxMapClearAsk", 319, QStringLiteral("Удаление карт без подтверждения"), 2);
    CheckBox9
        = Option(this, GroupBox2, "CheckBox9", 378, QStringLiteral("Автоматически сопрягать интерфейс Bluetooth"), 3);
    CheckBox1 = Option(this, GroupBox2, "CheckBox1", 387, QStringLiteral("Проверять наличие обновлений"), 4);

    const int rightLeft = 2 * Margin + halfWidth;
    GroupBox3 = Place<TGroupBox>(this, this, "GroupBox3", 7, QStringLiteral("Предпочтения пользователя"), rightLeft,
        groupsTop, halfWidth, GroupCaption + 2 * RowPitch + Margin);
    CheckBox10 = Option(this, GroupBox3, "CheckBox10", 381, QStringLiteral("Помнить открытые индикаторы"), 0);
    chbxPolozenieOkna = Option(this, GroupBox3, "chbxPolozenieOkna", 11, QStringLiteral("Положение окна"), 1);
    GroupBox4 = Place<TGroupBox>(this, this, "GroupBox4", 394, QStringLiteral("Цифровой переключатель"), rightLeft,
        GroupBox3->Top() + GroupBox3->Height() + Margin, halfWidth, GroupCaption + 2 * RowPitch + Margin);
    CheckBox3 = Option(this, GroupBox4, "CheckBox3", 394, QStringLiteral("Цифровой переключатель"), 0);
    CheckBox2 = Option(this, GroupBox4, "CheckBox2", 398, QStringLiteral("Индикатор ошибки"), 1);
    // Usable only while CheckBox3 is ticked; CheckBox3Click keeps the two in step.
    CheckBox2->SetEnabled(false);
    // CheckBox3 is left out because its own handler also calls OptionChange.
    for (TCheckBox* box : { chbxKomunikatZamkniecia, cbxUruchom1Program, chbxMapClearAsk, CheckBox9, CheckBox1,
             CheckBox10, chbxPolozenieOkna, CheckBox2 })
        box->OnClick = TNotifyEvent(this, &TFrmUstawieniaProgramu::OptionChange);
    CheckBox3->OnClick = TNotifyEvent(this, &TFrmUstawieniaProgramu::CheckBox3Click);

    const int buttonTop = ClientHeight - Margin - 30;
    btnUstawieniaFabryczne = Place<TButton>(this, this, "btnUstawieniaFabryczne", 16,
        QStringLiteral("Заводские настройки"), Margin, buttonTop, 200, 30);
    Button2 = Place<TButton>(this, this, "Button2", 19, QStringLiteral("Готово"), ClientWidth - Margin - 120, buttonTop,
        120, 30);
    Button2->SetModalResult(mrOk);
    btnZamknijOkno = Place<TButton>(this, this, "btnZamknijOkno", 123, QStringLiteral("Отмена"),
        Button2->Left() - Margin - 120, buttonTop, 120, 30);
    btnZamknijOkno->SetModalResult(mrCancel);
    for (TButton* button : { Button2, btnZamknijOkno })
        button->SetAnchors({ akTop, akRight });
    SetKeyPreview(true);
}

void TFrmUstawieniaProgramu::DoShow()
{
    // The option groups share the width by what their captions need, and the
    // window grows when both together need more, so no translation is cut.
    const QFontMetrics metrics(Font()->ToQFont());
    // Width for the longest visible caption; of the extra 40, the two margins take 16 and the
    // check mark and its gap the rest.
    const auto need = [&](std::initializer_list<TCheckBox*> Boxes) {
        int widest = 0;
        for (TCheckBox* box : Boxes)
            if (box->Visible())
                widest = std::max(widest, metrics.horizontalAdvance(box->Caption()));
        return widest + 40;
    };
    const int right = need({ CheckBox10, chbxPolozenieOkna, CheckBox3, CheckBox2 });
    const int leftNeeded = need({ chbxKomunikatZamkniecia, cbxUruchom1Program, chbxMapClearAsk, CheckBox9, CheckBox1 });
    setFixedSize(std::max(ClientWidth, 3 * Margin + leftNeeded + right), height());
    const int room = width() - 3 * Margin;
    // Example: 300 needed on the left and 240 on the right fit the 571, so room is 547 and left is
    // max(273, 307) = 307, which leaves the right its 240.
    const int left = std::max(room / 2, room - right);
    GroupBox2->SetBounds(Margin, GroupBox2->Top(), left, GroupBox2->Height());
    for (TGroupBox* group : { GroupBox3, GroupBox4 })
        group->SetBounds(2 * Margin + left, group->Top(), room - left, group->Height());
    // The boxes follow their group's new width, or a long caption would stay clipped at the old
    // one.
    for (TGroupBox* group : { GroupBox2, GroupBox3, GroupBox4 })
        for (int i = 0; i < group->ControlCount(); ++i)
            if (auto* box = dynamic_cast<TCheckBox*>(group->Controls(i)))
                box->SetBounds(box->Left(), box->Top(), group->Width() - 2 * Margin, box->Height());
    TForm::DoShow();
}

TFrmUstawieniaProgramu::~TFrmUstawieniaProgramu() = default;

// Index must lie in 0 to RowCount - 1. Neither duplicates nor changes are looked for, as this
// loads a key rather than accepting a typed one.
void TFrmUstawieniaProgramu::SetHotKey(int Index, std::uint32_t Code)
{
    THotKeyRow& row = FRows[static_cast<std::size_t>(Index)];
    row.Code = Code;
    ShowHotKey(row, Code);
}

// Changes only the text, not Row.Code, and returns false when the code has no readable name.
bool TFrmUstawieniaProgramu::ShowHotKey(THotKeyRow& Row, std::uint32_t Code)
{
    bool ok = false;
    const QString text = HotKeyCode::Text(Code, &ok);
    Row.Edit->SetText(text);
    return ok;
}

void TFrmUstawieniaProgramu::BeginCapture(THotKeyRow& Row)
{
    if (FCapturing)
        return;
    FCapturing = true;
    // The preview starts with just the modifiers already held; Row.Code keeps the old key in case
    // the recording is cancelled.
    ShowHotKey(Row, HotKeyCode::Make(0, TShiftState::FromQt(QGuiApplication::queryKeyboardModifiers())));
}

void TFrmUstawieniaProgramu::EndCapture(THotKeyRow& Row, std::uint32_t Code)
{
    FCapturing = false;
    ShowHotKey(Row, Code);
}

void TFrmUstawieniaProgramu::AssignHotKey(THotKeyRow& Row, std::uint32_t Code)
{
    // The test also writes the text. If it fails during a recording, the recording goes on;
    // otherwise the stored key is shown again.
    if (!ShowHotKey(Row, Code)) {
        // A key without a name is no hot key the user could read.
        if (!FCapturing)
            ShowHotKey(Row, Row.Code);
        return;
    }
    FCapturing = false;
    // A key belongs to one row at most; code 0 is exempt, as several rows may be empty. Suppose F5
    // is set for the map and pressed for the oscilloscope: the handler is asked with F5 and the
    // map's caption, and consent clears the map's row before the new one is stored. Without a
    // handler the answer counts as no, and the row keeps its old key.
    if (Code != 0)
        for (THotKeyRow& other : FRows) {
            if (&other == &Row || other.Code != Code)
                continue;
            if (!OnHotKeyConflict || !OnHotKeyConflict(HotKeyCode::Text(Code), other.Name->Caption())) {
                CancelCapture(Row);
                return;
            }
            // With code 0 the inner call skips this loop, so the recursion goes one level deep.
            AssignHotKey(other, 0);
        }
    // Compared before storing, so entering the same key again reports nothing.
    const bool changed = Row.Code != Code;
    Row.Code = Code;
    if (changed)
        OptionChange(this);
}

void TFrmUstawieniaProgramu::HandleHotKeyKey(THotKeyRow& Row, std::uint16_t Key, TShiftState Shift, bool Down)
{
    // Tab, Enter, Space, Escape, the arrows and Delete are never hot keys.
    const bool candidate = Key > 7 && Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE && Key != VK_SPACE
        && !(Key >= VK_LEFT && Key <= VK_DOWN) && Key != VK_DELETE;
    // Releases and barred keys count as 0, which leaves just the modifiers in code; its low 16
    // bits hold the key.
    const std::uint16_t pressed = Down && candidate ? Key : 0;
    const std::uint32_t code = HotKeyCode::Make(pressed, Shift);
    if (Key == VK_DELETE) {
        // Runs on press and release alike; the second clearing finds the code already 0 and
        // reports nothing.
        AssignHotKey(Row, 0);
    } else if (FCapturing) {
        if (Key == VK_ESCAPE)
            CancelCapture(Row);
        else if (code & 0xFFFF)
            AssignHotKey(Row, code);
        else
            ShowHotKey(Row, code);
    } else if (Key == VK_RETURN) {
        // The release of this Enter arrives while recording and merely redraws the modifiers.
        BeginCapture(Row);
    } else if (Key == VK_ESCAPE && Down) {
        // Only a press closes the window: the release of an Esc that cancelled a recording also
        // reaches this test and is passed over.
        SetModalResult(mrCancel);
        Close();
    } else if (pressed != 0 && !HotKeyCode::IsModifierKey(pressed)) {
        // Outside a recording a key press is taken at once; modifiers alone wait for their key.
        AssignHotKey(Row, code);
    }
}

TFrmUstawieniaProgramu::THotKeyRow& TFrmUstawieniaProgramu::RowOf(const QObject* Control)
{
    for (THotKeyRow& row : FRows)
        if (row.Edit == Control || row.Clear == Control)
            return row;
    // A control of no row, null included, falls to the first row, so callers must pass an edit or
    // clear button.
    return FRows.front();
}

void TFrmUstawieniaProgramu::ClearClick(TObject* Sender)
{
    AssignHotKey(RowOf(dynamic_cast<const QObject*>(Sender)), 0);
}

void TFrmUstawieniaProgramu::OptionChange(TObject*)
{
    if (OnOptionChange)
        OnOptionChange();
}

void TFrmUstawieniaProgramu::CheckBox3Click(TObject* Sender)
{
    // Done before the report, so a listener sees both boxes in step; the tick of CheckBox2 is left
    // as it was.
    CheckBox2->SetEnabled(CheckBox3->Checked());
    OptionChange(Sender);
}

void TFrmUstawieniaProgramu::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // A hot-key field takes its keys itself.
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf matches a focused widget nested in the edit, not the edit itself.
    for (const THotKeyRow& row : FRows)
        if (focus && row.Edit->isAncestorOf(focus))
            return;
    // The base class gets Key by reference first; if it sets it to 0, neither branch below runs.
    TForm::KeyDown(Key, Shift);
    if (Key == VK_RETURN) {
        SetModalResult(mrOk);
        Close();
    } else if (Key == VK_ESCAPE) {
        SetModalResult(mrCancel);
        Close();
    }
}
