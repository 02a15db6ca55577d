#pragma once
#include "platform/vcl/TForm.h"

// The nozzle calculator window.
class TWndNozzleCalc : public TForm {
    Q_OBJECT
public:
    explicit TWndNozzleCalc(TComponent* AOwner);
};

extern TWndNozzleCalc* WndNozzleCalc;
