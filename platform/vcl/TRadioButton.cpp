#include "platform/vcl/TRadioButton.h"

#include <QRadioButton>

TRadioButton::TRadioButton(TComponent* AOwner)
    : TWrapperControl(AOwner, new QRadioButton)
    , FButton(static_cast<QRadioButton*>(Inner()))
{
    FButton->setObjectName(QStringLiteral("radio"));
    // Each button sits in a wrapper of its own: the group is its parent's.
    FButton->setAutoExclusive(false);
    resize(113, 17);
    connect(FButton, &QRadioButton::clicked, this, [this](bool Checked) {
        // A click on the checked button changes nothing; one on another
        // checks it as the program would.
        FButton->setChecked(!Checked);
        if (Checked)
            SetChecked(true);
    });
}

TRadioButton::~TRadioButton() = default;

bool TRadioButton::Checked() const
{
    return FButton->isChecked();
}

void TRadioButton::SetChecked(bool Value)
{
    const bool was = Checked();
    FButton->setChecked(Value);
    if (!Value || was)
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = qobject_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
                other->FButton->setChecked(false);
    Click();
}

void TRadioButton::SetCaption(const QString& Value)
{
    TWrapperControl::SetCaption(Value);
    FButton->setText(Value);
}
