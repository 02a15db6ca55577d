#pragma once
#include "pages/TFrmGrupaNastaw.h"

// Quick start and its temperature, with a warning about low temperatures.
class TFrmSzybkiStart : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmSzybkiStart(TComponent* AOwner);

    TMemo* rchedtKomunikat;
};
