#include "platform/vcl/TComboBox.h"

#include <QComboBox>

TComboBox::TComboBox(TComponent* AOwner) : TEmbeddedWidget(AOwner, new QComboBox)
{
    resize(145, 21);
    connect(Box(), &QComboBox::currentIndexChanged, this, [this] {
        if (!FSetting && OnChange)
            OnChange(this);
    });
}

QComboBox* TComboBox::Box() const
{
    return static_cast<QComboBox*>(Inner());
}

void TComboBox::AddItem(const QString& Text, std::intptr_t Object)
{
    FSetting = true;
    const int selected = Box()->currentIndex();
    Box()->addItem(Text, QVariant::fromValue<qlonglong>(Object));
    Box()->setCurrentIndex(selected);
    FSetting = false;
}

int TComboBox::ItemCount() const
{
    return Box()->count();
}

std::intptr_t TComboBox::ItemObject(int Index) const
{
    return static_cast<std::intptr_t>(Box()->itemData(Index).toLongLong());
}

int TComboBox::ItemIndex() const
{
    return Box()->currentIndex();
}

void TComboBox::SetItemIndex(int Value)
{
    FSetting = true;
    Box()->setCurrentIndex(Value);
    FSetting = false;
}
