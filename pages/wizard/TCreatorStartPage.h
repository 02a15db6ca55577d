#pragma once
#include "pages/wizard/TCreatorPage.h"

// The wizard's first page: a welcome.
class TCreatorStartPage : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorStartPage(TComponent* AOwner);

    Vcl::Morvctrls::TMyPanel* Panel1;
};
