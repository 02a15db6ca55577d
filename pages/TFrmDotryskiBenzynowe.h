#pragma once
#include "pages/TFrmGrupaNastaw.h"

// Petrol extra injections: on or off, their RPM threshold, period and time.
class TFrmDotryskiBenzynowe : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmDotryskiBenzynowe(TComponent* AOwner);
};
