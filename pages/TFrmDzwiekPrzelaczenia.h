#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The switch-over sound and the buzzer, with the buzzer test.
class TFrmDzwiekPrzelaczenia : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmDzwiekPrzelaczenia(TComponent* AOwner);

    TButton* btnTestBuzzera;
    TButton* Button1;
};
