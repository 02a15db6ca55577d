#pragma once
#include "pages/TFrmGrupaNastaw.h"

// The adaptation settings and what the adaptation has worked out.
class TFrmAdaptacja : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmAdaptacja(TComponent* AOwner);

    TPanel* pnlWyniki;
    Vcl::Morvctrls::TMyGridPanel* grdpnlWynikiDzialaniaAdaptacji;
};
