#include "platform/vcl/TControl.h"

#include "platform/vcl/TWinControl.h"

TControl::TControl(TComponent* AOwner) : QWidget(nullptr), TComponent(AOwner)
{
}

void TControl::SetName(const QString& NewName)
{
    TComponent::SetName(NewName);
    setObjectName(NewName);
}

void TControl::SetParent(TWinControl* AParent)
{
    parent_ = AParent;
    setParent(AParent);
    if (AParent)
        QWidget::setVisible(visible_);
}

void TControl::SetVisible(bool Value)
{
    visible_ = Value;
    if (parent_ || isWindow())
        QWidget::setVisible(Value);
}

void TControl::SetHint(const QString& Value)
{
    hint_ = Value;
    setToolTip(showHint_ ? hint_ : QString());
}

void TControl::SetShowHint(bool Value)
{
    showHint_ = Value;
    setToolTip(showHint_ ? hint_ : QString());
}
