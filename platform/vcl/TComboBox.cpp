#include "platform/vcl/TComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QWheelEvent>
#include <utility>
#include <vector>

namespace {

// The height of an empty closed box, the same for every box of one font and
// style: measured once, since measuring makes each new box load its font.
int EmptyBoxHeight(const QComboBox& Box)
{
    struct TMeasured {
        QFont Font;
        QString Style;
        int Height;
    };
    static std::vector<TMeasured> measured;
    const QString style = Box.style()->name();
    for (const TMeasured& known : measured)
        if (known.Font == Box.font() && known.Style == style)
            return known.Height;
    measured.push_back({ Box.font(), style, Box.sizeHint().height() });
    return measured.back().Height;
}

} // namespace

// Lets the control size the list each time it opens. The list is made only
// when it is first needed: Qt makes it on any change of the font to give it
// the font, which would make every list of a page of editors before one
// opens.
class TComboBox::TPopupCombo : public QComboBox {
public:
    explicit TPopupCombo(TComboBox* Owner) : FOwner(Owner) {}

    void showPopup() override
    {
        if (std::exchange(FListFontStale, false)) {
            QEvent change(QEvent::FontChange);
            QComboBox::changeEvent(&change);
        }
        FOwner->AdjustDropDown();
        view()->setMinimumWidth(FOwner->FDroppedWidth);
        FOwner->FDroppedDown = true;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        FOwner->FDroppedDown = false;
    }

protected:
    // Before the box first shows no size of it is kept (Qt measures it anew
    // then), so a font change without a list waits for the list to open.
    void changeEvent(QEvent* Event) override
    {
        if (Event->type() == QEvent::FontChange && !FShown && !findChild<QAbstractItemView*>()) {
            FListFontStale = true;
            QWidget::changeEvent(Event);
            return;
        }
        QComboBox::changeEvent(Event);
    }
    void showEvent(QShowEvent* Event) override
    {
        FShown = true;
        QComboBox::showEvent(Event);
    }
    // A list the pointer merely passes over is not being edited: the wheel
    // scrolls the page and never picks another item.
    void wheelEvent(QWheelEvent* Event) override
    {
        if (hasFocus())
            QComboBox::wheelEvent(Event);
        else
            Event->ignore();
    }

private:
    TComboBox* FOwner;
    bool FShown = false;
    bool FListFontStale = false;
};

TComboBox::TComboBox(TComponent* AOwner)
    : TWrapperControl(AOwner, new TPopupCombo(this))
    , FCombo(static_cast<QComboBox*>(Inner()))
{
    FCombo->setObjectName(QStringLiteral("combo"));
    FCombo->setEditable(false);
    // The wheel must not give it the focus, and with it the choice.
    FCombo->setFocusPolicy(Qt::StrongFocus);
    FCombo->setMaxVisibleItems(8);
    resize(145, EmptyBoxHeight(*FCombo));
    connect(FCombo, &QComboBox::activated, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemCount() const
{
    return FCombo->count();
}

QString TComboBox::ItemText(int Index) const
{
    return FCombo->itemText(Index);
}

intptr_t TComboBox::ItemObject(int Index) const
{
    return FCombo->itemData(Index).value<qlonglong>();
}

void TComboBox::AddItem(const QString& Text, intptr_t Object)
{
    FCombo->addItem(Text, QVariant::fromValue<qlonglong>(Object));
    // A drop-down list starts with no item selected.
    if (FCombo->count() == 1)
        FCombo->setCurrentIndex(-1);
}

void TComboBox::ClearItems()
{
    FCombo->clear();
}

int TComboBox::IndexOfObject(intptr_t Object) const
{
    return FCombo->findData(QVariant::fromValue<qlonglong>(Object));
}

int TComboBox::ItemIndex() const
{
    return FCombo->currentIndex();
}

void TComboBox::SetItemIndex(int Value)
{
    SelectItem(Value < 0 || Value >= FCombo->count() ? -1 : Value);
}

void TComboBox::SelectItem(int Value)
{
    FCombo->setCurrentIndex(Value);
}

int TComboBox::DropDownCount() const
{
    return FCombo->maxVisibleItems();
}

void TComboBox::SetDropDownCount(int Value)
{
    FCombo->setMaxVisibleItems(Value);
}

void TComboBox::SetDroppedWidth(int Value)
{
    FDroppedWidth = Value;
    FCombo->view()->setMinimumWidth(Value);
}

void TComboBox::DropDown()
{
    FCombo->showPopup();
}

void TComboBox::CloseUp()
{
    FCombo->hidePopup();
}

void TComboBox::AdjustDropDown()
{
}
