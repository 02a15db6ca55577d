/*
 * Declares a settings group that adds only its own constructor.
 */
#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The switch-over delay settings.
class TFrmOpoznieniePrzelaczenia : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmOpoznieniePrzelaczenia(TComponent* AOwner);
};
