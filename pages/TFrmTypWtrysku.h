#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The petrol injection type with the cylinder settings its detection needs,
// and the type the controller detects.
class TFrmTypWtrysku : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmTypWtrysku(TComponent* AOwner);

    TMemo* Memo;
    TPanel* pnlWykryty;
    TPanel* pnlWykrytyTypWtrysku;
};
