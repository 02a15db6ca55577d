/*
 * The constructor only names the form; the global Form3 starts null.
 */
#include "controls/TForm3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("Form3"));
}
