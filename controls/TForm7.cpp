/*
 * Form7 starts null and is not set by the constructor, which names the form.
 */
#include "controls/TForm7.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("Form7"));
}
