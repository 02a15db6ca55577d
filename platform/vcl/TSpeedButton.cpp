/*
 * Wraps a QToolButton and holds the pressed state in FDown, with Qt's check state following it. A
 * user's click passes through UserClick, which settles the group first, so code run by Click finds
 * the new state.
 */
#include "platform/vcl/TSpeedButton.h"

#include <QPixmap>
#include <QToolButton>

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TWrapperControl(AOwner, new QToolButton)
    , FButton(static_cast<QToolButton*>(Inner()))
{
    FButton->setObjectName(QStringLiteral("button"));
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    resize(23, 22);
    connect(FButton, &QToolButton::clicked, this, [this] { UserClick(); });
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetCaption(const QString& Value)
{
    TWrapperControl::SetCaption(Value);
    FButton->setText(Value);
}

void TSpeedButton::SetGlyph(const QImage& Value)
{
    FGlyph = Value;
    FButton->setIcon(Value.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Value)));
    FButton->setIconSize(Value.size());
}

bool TSpeedButton::Flat() const
{
    return FButton->autoRaise();
}

void TSpeedButton::SetFlat(bool Value)
{
    FButton->setAutoRaise(Value);
}

void TSpeedButton::SetGroupIndex(int Value)
{
    FGroupIndex = Value;
    FButton->setCheckable(Value != 0);
    if (Value == 0)
        SetDown(false);
}

void TSpeedButton::SetDown(bool Value)
{
    // A button without a group cannot stay down, so true becomes false.
    if (FGroupIndex == 0)
        Value = false;
    FDown = Value;
    FButton->setChecked(Value);
    if (!Value || !parentWidget())
        return;
    // The nested call passes false and returns before this search, so the recursion is one level
    // deep. Buttons under another parent are not touched, even with the same index.
    for (auto* other : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->FGroupIndex == FGroupIndex && other->FDown)
            other->SetDown(false);
}

// Called from code, this leaves the group state alone, unlike a user's click.
void TSpeedButton::Click()
{
    TWrapperControl::Click();
}

void TSpeedButton::UserClick()
{
    // Qt toggled the check already; the group's rule decides instead.
    if (FGroupIndex != 0)
        SetDown(FAllowAllUp ? !FDown : true);
    Click();
}
