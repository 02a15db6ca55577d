/*
 * Form4 starts null, and the constructor only names the form.
 */
#include "controls/TForm4.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("Form4"));
}
