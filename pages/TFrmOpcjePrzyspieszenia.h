#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The acceleration options; the third row shows whichever of its three
// settings the chosen option uses.
class TFrmOpcjePrzyspieszenia : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmOpcjePrzyspieszenia(TComponent* AOwner);

    TPanel* Panel1;
};
