/*
 * Joins an editable QComboBox to the control's events. Picking an item arrives through the
 * activated signal and raises OnSelect; Enter and loss of focus are caught by the event filter and
 * raise OnEndEdit. The edit field holds the text and modified flag, and changes to the list go
 * through KeepingField so that both survive.
 */
#include "platform/vcl/TComboBoxEx.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

TComboBoxEx::TComboBoxEx(TComponent* AOwner)
    : TWrapperControl(AOwner, new QComboBox)
    , FCombo(static_cast<QComboBox*>(Inner()))
{
    FCombo->setObjectName(QStringLiteral("combo"));
    FCombo->setEditable(true);
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->setMaxVisibleItems(12);
    // The completer exists only once the box is editable, so this must follow setEditable.
    FCombo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    FCombo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The combo box holds the focus for its edit field and hands keys and
    // the focus leaving on to it directly, past any filter of the field's.
    FCombo->installEventFilter(this);
    resize(145, FCombo->sizeHint().height());
    connect(FCombo, &QComboBox::activated, this, [this] {
        if (OnSelect)
            OnSelect(this);
    });
}

TComboBoxEx::~TComboBoxEx() = default;

QLineEdit* TComboBoxEx::EditField() const
{
    return FCombo->lineEdit();
}

int TComboBoxEx::ItemCount() const
{
    return FCombo->count();
}

QString TComboBoxEx::ItemText(int Index) const
{
    return FCombo->itemText(Index);
}

intptr_t TComboBoxEx::ItemObject(int Index) const
{
    return FCombo->itemData(Index).value<qlonglong>();
}

void TComboBoxEx::AddItem(const QString& Text, intptr_t Object)
{
    KeepingField([&] {
        FCombo->addItem(Text, QVariant::fromValue<qlonglong>(Object));
        // Qt selects the first item put into an empty box; this undoes that, and also drops any
        // earlier selection.
        FCombo->setCurrentIndex(-1);
    });
}

void TComboBoxEx::ClearItems()
{
    KeepingField([&] { FCombo->clear(); });
}

void TComboBoxEx::KeepingField(const std::function<void()>& Change)
{
    // Filling the list leaves what stands in the field alone.
    const QString typed = EditField()->text();
    // setText clears the modified flag, so it is read first and put back last.
    const bool modified = EditField()->isModified();
    Change();
    EditField()->setText(typed);
    EditField()->setModified(modified);
}

int TComboBoxEx::ItemIndex() const
{
    return FCombo->currentIndex();
}

void TComboBoxEx::SetItemIndex(int Value)
{
    // This also writes the item's text into the field, or empties it for -1, without raising
    // OnSelect.
    FCombo->setCurrentIndex(Value);
}

QString TComboBoxEx::Text() const
{
    return EditField()->text();
}

void TComboBoxEx::SetText(const QString& Value)
{
    // The base is named explicitly because this class's SetCaption calls SetText, and a plain call
    // would recurse without end.
    TWinControl::SetCaption(Value);
    EditField()->setText(Value);
}

int TComboBoxEx::MaxLength() const
{
    return EditField()->maxLength();
}

void TComboBoxEx::SetMaxLength(int Value)
{
    EditField()->setMaxLength(Value);
}

bool TComboBoxEx::DroppedDown() const
{
    return FCombo->view()->isVisible();
}

bool TComboBoxEx::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FCombo) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            // With the list closed, the arrows open it instead of stepping through the items, and
            // the key is swallowed. An open or empty list leaves the key to Qt.
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && !DroppedDown() && FCombo->count() > 0) {
                FCombo->showPopup();
                return true;
            }
            // Enter is not swallowed: the box still handles it after OnEndEdit has run.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                EndEdit();
        } else if (Event->type() == QEvent::FocusOut && !DroppedDown()
            && static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason) {
            // Focus that goes to a popup, such as the list itself, comes back, so editing goes on.
            EndEdit();
        }
    }
    return TWrapperControl::eventFilter(Watched, Event);
}

void TComboBoxEx::EndEdit()
{
    // Nothing remembers an earlier call, so Enter followed by leaving the field raises this twice.
    if (OnEndEdit)
        OnEndEdit(this);
}
