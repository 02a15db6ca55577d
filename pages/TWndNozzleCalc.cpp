#include "pages/TWndNozzleCalc.h"

TWndNozzleCalc* WndNozzleCalc = nullptr;

TWndNozzleCalc::TWndNozzleCalc(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("WndNozzleCalc"));
}
