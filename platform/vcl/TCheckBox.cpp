/*
 * Puts a QCheckBox behind the control's interface and keeps no check state of its own. Setters
 * write to the inner box and getters read it back, while its stateChanged signal returns as Click.
 */
#include "platform/vcl/TCheckBox.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWrapperControl(AOwner, new QCheckBox)
    , FBox(static_cast<QCheckBox*>(Inner()))
{
    FBox->setObjectName(QStringLiteral("box"));
    resize(97, 17);
    // Setting the state the box already has emits no signal, so it causes no click.
    connect(FBox, &QCheckBox::stateChanged, this, [this] { Click(); });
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

bool TCheckBox::AllowGrayed() const
{
    return FBox->isTristate();
}

void TCheckBox::SetAllowGrayed(bool Value)
{
    FBox->setTristate(Value);
}

TCheckBoxState TCheckBox::State() const
{
    switch (FBox->checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    // Setting cbGrayed also makes the box tristate, so AllowGrayed is true afterwards.
    FBox->setCheckState(Value == cbChecked ? Qt::Checked : Value == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCheckBox::SetCaption(const QString& Value)
{
    TWrapperControl::SetCaption(Value);
    FBox->setText(Value);
}

bool TCheckBox::TabStop() const
{
    // StrongFocus includes the TabFocus bit and ClickFocus lacks it.
    return FBox->focusPolicy() & Qt::TabFocus;
}

void TCheckBox::SetTabStop(bool Value)
{
    FBox->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}
