#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The RPM signal: its source, level and filter.
class TFrmFiltrObrotow : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmFiltrObrotow(TComponent* AOwner);
};
