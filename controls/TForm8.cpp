/*
 * Names the form on construction; the global Form8 starts null.
 */
#include "controls/TForm8.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("Form8"));
}
