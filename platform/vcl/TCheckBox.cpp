#include "platform/vcl/TCheckBox.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWrapperControl(AOwner, new QCheckBox)
    , FBox(static_cast<QCheckBox*>(Inner()))
{
    FBox->setObjectName(QStringLiteral("box"));
    resize(97, 17);
    connect(FBox, &QCheckBox::toggled, this, [this] { Click(); });
}

TCheckBox::~TCheckBox() = default;

bool TCheckBox::Checked() const
{
    return FBox->isChecked();
}

void TCheckBox::SetChecked(bool Value)
{
    FBox->setChecked(Value);
}

void TCheckBox::SetCaption(const QString& Value)
{
    TWrapperControl::SetCaption(Value);
    FBox->setText(Value);
}

bool TCheckBox::TabStop() const
{
    return FBox->focusPolicy() & Qt::TabFocus;
}

void TCheckBox::SetTabStop(bool Value)
{
    FBox->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}
